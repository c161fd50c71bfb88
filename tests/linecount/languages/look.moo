"a string standing as a statement is how MOO code notes things";
player:tell("You look around.");

if (this.dark)
endif
