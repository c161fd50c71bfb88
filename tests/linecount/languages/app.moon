-- "MoonScript" 7 lines 4 code 2 comments 1 blanks
s = [[
-- in a long string
]]

-- a comment
print s -- trailing
