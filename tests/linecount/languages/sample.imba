# "Imba" 5 lines 2 code 2 comments 1 blanks
# a comment line
let x = 1 # trailing comment

console.log "# not a comment"
