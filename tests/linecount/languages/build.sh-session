$ make # output follows
cc -o demo demo.c

$ ./demo
hello
