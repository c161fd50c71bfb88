// "F#" 11 lines 6 code 4 comments 1 blanks
(* outer (* nested *) still
   a comment *)
let s = @"C:\dir\"
let t = """
(* not a comment *)
"""

// a comment
printfn "%s" s // trailing
let q = @"say ""(* hi *)"" twice"
