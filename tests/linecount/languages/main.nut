// "Squirrel" 8 lines 4 code 3 comments 1 blanks
# hash comment
/* a block */
local s = @"verbatim ""quoted"" // text
still the string";

print(s); // trailing
local t = "# not a comment";
