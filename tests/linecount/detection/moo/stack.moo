:- module stack.
:- interface.
:- import_module list.

:- type stack(T) == list(T).
:- func push(stack(T), T) = stack(T).

:- implementation.
push(S, X) = [X | S].
