// "C#" 13 lines 8 code 3 comments 2 blanks
using System;

class Program {
    /* block */
    static string v = @"verbatim ""quoted"" // text
/* still in the string */";
    static string r = """
        raw // text
        """;

    // done
}
