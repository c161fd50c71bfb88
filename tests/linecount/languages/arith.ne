# "Nearley" 6 lines 3 code 2 comments 1 blanks
main -> _ sum _ {% id %} # trailing
sum -> sum "+#" product | product

# a comment
product -> [0-9]:+
