⍝ "APL" 9 lines 5 code 3 comments 1 blanks
⍝ The mean of a vector, and a greeting
avg←{(+/⍵)÷≢⍵}
greet←'It''s ⍝ no comment in a string'

r←avg 1 2 3 4  ⍝ 2.5: a comment after code
   ⍝ an indented comment
⎕←greet
s←'⍝'
