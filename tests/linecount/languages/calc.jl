# "Julia" 11 lines 5 code 5 comments 1 blanks
#= outer #= nested =# still
   a comment =#
function f(x)
    s = """# not a comment"""
    x + 1 # trailing
end

# end
q = '"'
# after a quote character
