! "Module Management System" 6 lines 3 code 2 comments 1 blanks
hello.exe : hello.obj ! trailing
	LINK hello.obj

! a comment
hello.obj : hello.c
