shh "Dogescript" 5 lines 2 code 2 comments 1 blanks
shh a comment line
very x is 1

plz console.loge with 'shh not a comment'
