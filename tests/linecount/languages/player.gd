# "GDScript" 12 lines 6 code 5 comments 1 blanks
extends Node
"""
A multi-line comment.
"""

func _ready():
	var s = "# not a comment" # trailing
	print(s)
	## doc comment
var t = '''# x'''
var c = '#'
