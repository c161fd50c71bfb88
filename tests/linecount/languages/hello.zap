; "ZAP" 6 lines 3 code 2 comments 1 blanks
	.FUNCT	GO ; trailing
	PRINTI	"Hello; ""world"""

; a comment
	QUIT
