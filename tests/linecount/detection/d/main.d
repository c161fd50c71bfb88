build/main.o: src/main.c src/config.h src/util.h \
 /usr/include/stdio.h /usr/include/stdlib.h
src/config.h:
src/util.h:
