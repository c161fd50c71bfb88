// "PogoScript" 7 lines 3 code 3 comments 1 blanks
/* a block
   comment */

say hi to (name) = console.log "hi // not a comment #(name)" // trailing
say hi to 'world'
x = 1
