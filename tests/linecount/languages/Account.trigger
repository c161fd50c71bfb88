// "Apex" 7 lines 3 code 3 comments 1 blanks
trigger T on Account (before insert) {
/* a block
   comment */

  String s = 'it\'s // not a comment'; // trailing
}
