// "Squirrel" 9 lines 5 code 3 comments 1 blanks
# hash comment
/* a block */
local s = @"verbatim ""quoted"" // text
still the string";

print(s); // trailing
local t = "# not a comment";
local c = '#';
