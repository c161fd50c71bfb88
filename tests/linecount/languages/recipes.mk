# "Makefile" 9 lines 5 code 4 comments 0 blanks
all: build
	echo "a # b" \
	  "c"
	# a shell comment \
	cc -o app app.c
# a make comment \
	continued
x = 1
