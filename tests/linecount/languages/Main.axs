PROGRAM_NAME='Main' // "NetLinx" 8 lines 4 code 3 comments 1 blanks
(* a block
   comment *)

DEFINE_DEVICE
dvTP = 10001:1:0 // trailing
/* another */
SEND_STRING 0, '// not a comment'
