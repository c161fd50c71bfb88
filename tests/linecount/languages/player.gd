# "GDScript" 10 lines 4 code 5 comments 1 blanks
extends Node
"""
A multi-line comment.
"""

func _ready():
	var s = "# not a comment" # trailing
	print(s)
	## doc comment
