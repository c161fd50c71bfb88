// "X10" 8 lines 4 code 3 comments 1 blanks
public class Hello {
  /* a block
     comment */

  public static def main(args:Rail[String]) { // trailing
    Console.OUT.println("// not a comment");
  } }
