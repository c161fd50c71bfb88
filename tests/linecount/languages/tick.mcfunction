# "mcfunction" 6 lines 3 code 2 comments 1 blanks
say hello # not a comment: it is said
  # a comment

execute as @a run tellraw @s "#1"
scoreboard players add @a ticks 1
