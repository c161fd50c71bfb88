# "BitBake" 6 lines 4 code 1 comments 1 blanks
SUMMARY = "An image # with a hash"

SRC_URI = "file://a.patch"
DEPENDS = "zlib"
FILES = '# in single quotes'
