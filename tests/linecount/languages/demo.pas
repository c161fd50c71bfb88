// "Pascal" 12 lines 7 code 4 comments 1 blanks
program Demo;
{$mode objfpc}
{ a brace
  comment }
(* a paren comment *)

begin
  WriteLn('{ not a comment } it''s');
  WriteLn('x'); // trailing
end.
(*$R+*)
