// "SourcePawn" 8 lines 4 code 3 comments 1 blanks
#include <sourcemod>
/* a block
   comment */

public void OnPluginStart() { // trailing
    PrintToServer("// not a comment");
}
