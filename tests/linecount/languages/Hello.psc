; "Papyrus" 9 lines 4 code 4 comments 1 blanks
Scriptname Hello extends Quest
{ the documentation
  of this script }

;/ a block comment /;
Event OnInit() ; trailing
	Debug.Trace("; not a comment")
EndEvent
