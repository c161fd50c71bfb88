// "MQL4" 7 lines 3 code 3 comments 1 blanks
#property strict
/* a block
   comment */

int OnInit() { Print("// not a comment"); return 0; } // trailing
void OnTick() {}
