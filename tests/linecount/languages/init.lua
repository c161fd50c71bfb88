-- "Lua" 16 lines 6 code 8 comments 2 blanks
--[[ a block
     comment ]]
--[==[ a level-two block ]] still
]==]
local s = [[
-- not a comment]]
local t = "-- nor this" -- trailing

print(s, t)
-- end
--[=[ level one ]] still

]=]
local u = [=[ -- ]] ]=]
local c = '-- x'
