w00t "Omgrofl" 6 lines 4 code 1 comments 1 blanks
lol iz 72
rofl lol

lmao lol
stfu
