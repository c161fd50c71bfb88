% "Oz" 7 lines 3 code 3 comments 1 blanks
/* a block
   comment */

functor import System define % trailing
   {System.showInfo "% not a comment"}
end
