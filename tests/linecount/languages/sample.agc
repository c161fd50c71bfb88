# "Apollo Guidance Computer" 5 lines 2 code 2 comments 1 blanks
# a comment line
		TC	BANKCALL # trailing comment

		CAF	ZERO
