// "nesC" 8 lines 5 code 2 comments 1 blanks
module BlinkC {
  uses interface Leds; // trailing
}
/* a comment */

implementation {
  event void Boot.booted() { dbg("Boot", "/* not a comment */"); }
