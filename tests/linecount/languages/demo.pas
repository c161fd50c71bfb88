// "Pascal" 12 lines 5 code 6 comments 1 blanks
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
