// "YARA" 9 lines 5 code 3 comments 1 blanks
rule Demo
{
    /* a block
       comment */

    strings: $a = "// not a comment" // trailing
    condition: $a
}
