// "F#" 13 lines 7 code 5 comments 1 blanks
(* outer (* nested *) still
   a comment *)
let s = @"C:\dir\"
let t = """
(* not a comment *)
"""

// a comment
printfn "%s" s // trailing
let q = @"say ""(* hi *)"" twice"
let q = '"'
// after a quote character
