-- "Lua" 11 lines 4 code 6 comments 1 blanks
--[[ a block
     comment ]]
--[==[ a level-two block ]] still
]==]
local s = [[
-- not a comment]]
local t = "-- nor this" -- trailing

print(s, t)
-- end
