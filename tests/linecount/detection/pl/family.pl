% Family relations.
:- module(family, [ancestor/2]).

parent(tom, bob).
parent(bob, ann).
parent(ann, pat).

ancestor(X, Y) :- parent(X, Y).
ancestor(X, Y) :-
    parent(X, Z),
    ancestor(Z, Y).
