// "Java" 13 lines 7 code 4 comments 2 blanks
package demo;

/**
 * A documentation comment.
 */
public class Main {
    static String block = """
        text block // not a comment

        """;
    char c = '\''; // a quote
}
