@echo off
rem "Batchfile" 9 lines 4 code 4 comments 1 blanks
REM upper case
:: label-style comment

set X=rem is not a comment here
  @rem indented
echo done
echo ::
