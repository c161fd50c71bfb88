      *> "COBOL" 10 lines 6 code 3 comments 1 blanks
       IDENTIFICATION DIVISION.
       PROGRAM-ID. HELLO.
      * a comment line

       PROCEDURE DIVISION.
           DISPLAY "*> not a comment". *> trailing
      *> last
           DISPLAY 'it''s *> not a comment'.
           STOP RUN.
