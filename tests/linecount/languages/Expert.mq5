// "MQL5" 6 lines 3 code 2 comments 1 blanks
#property version "1.00" // trailing
int OnInit() { Print("/* not a comment */"); return INIT_SUCCEEDED; }

/* a comment */
char c = '\'';
