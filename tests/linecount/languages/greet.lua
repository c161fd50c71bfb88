#!/usr/bin/env lua
-- "Lua" 3 lines 1 code 2 comments 0 blanks
print(#arg)
