; "AutoHotkey" 9 lines 4 code 4 comments 1 blanks
/*
a block comment
*/
s := "a;b `" ; quoted"

MsgBox s ; trailing
url := "http://x;y"
t := 'single ; quoted'
