// "mupad" 7 lines 4 code 2 comments 1 blanks
fact := proc(n) // trailing
begin
/* a comment */

  if n = 0 then 1 else n * fact(n - 1) end_if; print("// not")
end_proc:
