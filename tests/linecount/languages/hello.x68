; "Motorola 68K Assembly" 8 lines 4 code 3 comments 1 blanks
* a column-1 comment
	ORG	$1000
START	LEA	MSG,A1	; trailing

	MOVE.B	#14,D0
	; a comment
MSG	DC.B	'; not a comment',0
