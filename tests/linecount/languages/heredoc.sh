#!/bin/sh
# "Shell" 12 lines 7 code 4 comments 1 blanks
echo don\'t
cat <<-EOF | tr a b  # the body is text: quotes open nothing
	it's
	# not a comment

	EOF
# a comment again
echo 'done' \
  # still a comment line
ls
