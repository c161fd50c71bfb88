"a comment on its own line"
( | parent* = traits clonable. "trailing"

    hello = ( 'Hello "not a comment"' printLine ) | )
"a comment
over two lines"
