module lexer.token;

/// The kinds of token, in the order the parser tests them.
enum Kind
{
    BEGIN,
    WORD,
    END
}

struct Token
{
    Kind kind;
    string text;
}
