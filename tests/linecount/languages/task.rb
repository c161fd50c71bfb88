# "Ruby" 11 lines 5 code 4 comments 2 blanks
require 'set'

=begin
a block comment
=end
def hello(name)
  "# not a comment #{name}"
end

puts hello('x') # trailing
