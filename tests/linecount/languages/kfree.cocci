// "SmPL" 8 lines 5 code 2 comments 1 blanks
@@
expression E; // trailing
@@
/* a comment */

- kfree(E);
+ kfree_sensitive(E);
