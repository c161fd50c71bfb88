-- "Eiffel" 15 lines 12 code 2 comments 1 blanks
class HELLO create make feature
  make
    do
      print ("-- not a comment%"") -- trailing

      -- a comment
    end end
s := "[
  -- verbatim
]"
t := "{
-- aligned
}"
c := '"'
