# "Unix Assembly" 8 lines 4 code 3 comments 1 blanks
    .text
/* a block
   comment */
    .globl _start

_start: mov $1, %eax   # trailing
    .ascii "# not a comment"
