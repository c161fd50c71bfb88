# "Gentoo Ebuild" 5 lines 2 code 2 comments 1 blanks
# a comment line
EAPI=8 # trailing comment

DESCRIPTION="a # not a comment"
