program Hello;
{ Greets each name given on the command line. }
var
  I: Integer;
begin
  for I := 1 to ParamCount do
    WriteLn('Hello, ', ParamStr(I));
end.
