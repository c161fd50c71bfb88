// "AIDL" 9 lines 3 code 4 comments 2 blanks
// a comment line
interface IRemote { // trailing comment

    const String NAME = "/* not a comment";
}
/* a block comment

   its end */
