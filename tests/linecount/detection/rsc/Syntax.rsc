module Syntax

import ParseTree;

// Expressions of a small language.
lexical Id = [a-z]+;
syntax Exp = Id | Exp "+" Exp;

int size(Exp e) = 1;
