# "Zeek" 6 lines 3 code 2 comments 1 blanks
event zeek_init() # trailing
	{

	# a comment
	print "# not a comment"; }
