// "Nextflow" 8 lines 3 code 4 comments 1 blanks
/* a block
   comment */
process hello {
  script: """echo '// not a comment'"""

}
// end
