; "Csound Document" 9 lines 3 code 4 comments 2 blanks
; a comment line
<CsoundSynthesizer> ; trailing comment

prints "/* not a comment"
</CsoundSynthesizer>
/* a block comment

   its end */
