// "SQF" 7 lines 3 code 3 comments 1 blanks
/* a block
   comment */

hint "// not a ""comment"""; // trailing
_unit = player;
_unit setDamage 0;
