// "D" 12 lines 6 code 5 comments 1 blanks
/+ outer /+ nested +/ still a comment
+/
import std.stdio;

/* block */
void main() {
    string r = r"C:\dir\" ~ `// not a comment`;
    writeln(r); // trailing
}
/** doc */
char q = '"';
