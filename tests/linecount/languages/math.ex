# "Elixir" 14 lines 11 code 2 comments 1 blanks
defmodule Math do
  @moduledoc """
  # not a comment
  """

  # a comment
  def sum(a, b), do: a + b # trailing
  def s, do: "# not a comment"
end
s2 = '''
# charlist heredoc
'''
c = 'a # b'
