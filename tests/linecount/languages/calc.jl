# "Julia" 9 lines 4 code 4 comments 1 blanks
#= outer #= nested =# still
   a comment =#
function f(x)
    s = """# not a comment"""
    x + 1 # trailing
end

# end
