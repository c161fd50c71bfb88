% N queens with finite domains.
:- lib(ic).

queens(N, Board) :-
    length(Board, N),
    Board :: 1..N,
    alldifferent(Board),
    labeling(Board).
