# "Nushell" 8 lines 5 code 2 comments 1 blanks
let s = "# not a comment"

# a comment
def greet [] { print $s } # trailing
greet
let a = '# x'
let b = `# y`
