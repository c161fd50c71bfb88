; "NetLogo" 7 lines 4 code 2 comments 1 blanks
to setup ; trailing
  clear-all
  ; a comment

  show "; not a comment"
end
