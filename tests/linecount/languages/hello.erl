% "Erlang" 11 lines 8 code 2 comments 1 blanks
-module(hello).
-export([hi/0]).

%% a comment
hi() ->
    io:format("% not a comment~n"), % trailing
    'atom % too'.
t() -> """
  % not a comment
  """.
