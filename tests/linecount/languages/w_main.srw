// "PowerBuilder" 9 lines 5 code 3 comments 1 blanks
forward
global type w_main from window
/* a block
   comment */

end type // trailing
string ls_msg = "// not a ~"comment~""
end forward
