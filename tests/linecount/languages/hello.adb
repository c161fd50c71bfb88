-- "Ada" 8 lines 5 code 2 comments 1 blanks
with Ada.Text_IO;

procedure Hello is
   -- a comment
begin
   Ada.Text_IO.Put_Line ("-- not a ""comment""");
end Hello;
