# "Mirah" 9 lines 3 code 5 comments 1 blanks
def fib(a:int):int # trailing
=begin
a block comment
=end

  a < 2 ? a : fib(a - 1) + fib(a - 2)
end
# puts "# not run"
