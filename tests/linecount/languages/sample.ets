// "ArkTS" 9 lines 3 code 4 comments 2 blanks
// a comment line
@Entry @Component struct Index { // trailing comment

  message: string = "/* not a comment"
}
/* a block comment

   its end */
