/* "C" 16 lines 7 code 6 comments 3 blanks */
#include <stdio.h>

/* A block comment
   over three lines */
int main(void) {
    const char *s = "/* not a comment */ // nor this";
    char q = '"';  /* a quote in a character */
    // a line comment \
       continued by a backslash

    printf("%s%c\n", s, q); /* trailing */
    /* open */ return 0; /* and close on one line */
}

// end
