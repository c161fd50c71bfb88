// "Vala" 9 lines 5 code 3 comments 1 blanks
/* a block
   comment */
void main() {
    var s = """raw // text""";

    print("// not a comment"); // trailing
}
char c = '"';
