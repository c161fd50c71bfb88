// "NWScript" 7 lines 4 code 2 comments 1 blanks
void main()
{
    /* a comment */

    SpeakString("// not a comment"); // trailing
}
