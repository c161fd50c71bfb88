// "F#" 10 lines 5 code 4 comments 1 blanks
(* outer (* nested *) still
   a comment *)
let s = @"C:\dir\"
let t = """
(* not a comment *)
"""

// a comment
printfn "%s" s // trailing
