// "Vala" 8 lines 4 code 3 comments 1 blanks
/* a block
   comment */
void main() {
    var s = """raw // text""";

    print("// not a comment"); // trailing
}
