// "D" 11 lines 5 code 5 comments 1 blanks
/+ outer /+ nested +/ still a comment
+/
import std.stdio;

/* block */
void main() {
    string r = r"C:\dir\" ~ `// not a comment`;
    writeln(r); // trailing
}
/** doc */
