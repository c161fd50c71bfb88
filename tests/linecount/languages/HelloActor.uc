// "UnrealScript" 8 lines 4 code 3 comments 1 blanks
class HelloActor extends Actor;
/* a block
   comment */

function PostBeginPlay() { // trailing
    Log("// not a comment", 'Demo');
}
