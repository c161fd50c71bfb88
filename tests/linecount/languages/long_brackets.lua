-- "Lua" 10 lines 4 code 5 comments 1 blanks
--[===[ a comment that holds ]] and
]=] and ]==] and goes on
]===]
local s = [====[
-- text in a string ]]
]====]

--[[ one line ]] print(s)
-- done
