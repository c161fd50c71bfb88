; "NSIS" 9 lines 4 code 4 comments 1 blanks
Name "Demo ; not a comment"
OutFile 'setup.exe' # trailing
/* a block
   comment */

Section
  DetailPrint `# not either`
# a comment
