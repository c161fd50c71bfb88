-- "Luau" 8 lines 2 code 4 comments 2 blanks
-- a comment line
local x = 1 -- trailing comment

local s = "--[[ not a comment"
--[[ a block comment

   its end ]]
