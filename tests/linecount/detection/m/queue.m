:- module queue.
:- interface.

:- import_module list.

:- type queue(T) ---> queue(list(T), list(T)).

:- func empty = queue(T).
:- func put(queue(T), T) = queue(T).

:- implementation.

empty = queue([], []).
put(queue(F, B), X) = queue(F, [X | B]).
