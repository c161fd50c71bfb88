# "Gentoo Eclass" 5 lines 2 code 2 comments 1 blanks
# a comment line
inherit toolchain-funcs # trailing comment

HOMEPAGE="a # not a comment"
