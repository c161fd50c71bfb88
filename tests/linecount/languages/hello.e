-- "Eiffel" 8 lines 5 code 2 comments 1 blanks
class HELLO create make feature
  make
    do
      print ("-- not a comment%"") -- trailing

      -- a comment
    end end
