// "ActionScript" 8 lines 4 code 3 comments 1 blanks
package {
/* a block
   comment */

  public class Main { var s:String = "// not a comment"; }
}
trace('x'); // trailing
