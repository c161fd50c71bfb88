% "LilyPond" 7 lines 3 code 3 comments 1 blanks
\version "2.24.0"
%{ a block
   comment %}

\relative c' { c4 d e f } % trailing
\header { title = "100% music" }
