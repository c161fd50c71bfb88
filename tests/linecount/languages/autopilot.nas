# "Nasal" 7 lines 4 code 2 comments 1 blanks
var hello = func(name) { # trailing
    print("# not a comment ", name);
};

# a comment
hello('it''s'); var c = `#`;
