// "ASL" 9 lines 3 code 4 comments 2 blanks
// a comment line
DefinitionBlock ("", "SSDT", 2, "X", "Y", 0) { // trailing comment

    Name (_HID, "/* not a comment")
}
/* a block comment

   its end */
