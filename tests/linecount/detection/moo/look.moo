"Show the room and what is in it.";
player:tell(this.name);
player:tell(this.description);
for thing in (this.contents)
  if (thing != player)
    player:tell("You see ", thing.name, ".");
  endif
endfor
