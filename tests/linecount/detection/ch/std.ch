/* std.ch - commands of the application */
#ifndef _STD_CH
#define _STD_CH

#define K_ESC   27
#xcommand DEFAULT <v> TO <x> => IF <v> == NIL ; <v> := <x> ; END

#endif
