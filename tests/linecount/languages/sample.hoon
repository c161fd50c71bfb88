:: "hoon" 5 lines 2 code 2 comments 1 blanks
:: a comment line
|=  a=@ :: trailing comment

(add a 'a :: b')
