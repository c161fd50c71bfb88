%% A tiny echo server.
-module(server).
-export([start/0]).

start() ->
    spawn(fun loop/0).

loop() ->
    receive
        {From, Msg} -> From ! Msg, loop()
    end.
