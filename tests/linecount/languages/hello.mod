/home/build/linux/drivers/misc/hello/hello.ko
/home/build/linux/drivers/misc/hello/hello.o /home/build/linux/drivers/misc/hello/hello_util.o
