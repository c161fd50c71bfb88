# "R" 8 lines 5 code 2 comments 1 blanks
x <- c(1, 2, 3)
s <- "# not a comment
still the string"

# a comment
mean(x) # trailing
s2 <- 'a # b'
