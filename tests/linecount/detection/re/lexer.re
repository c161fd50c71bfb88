#include <cstdio>

// A number scanner for re2c.
static int lex(const char *s) {
    const char *YYCURSOR = s, *YYMARKER;
    /*!re2c
        re2c:define:YYCTYPE = char;
        re2c:yyfill:enable = 0;
        [0-9]+ { return 1; }
        *      { return 0; }
    */
}
