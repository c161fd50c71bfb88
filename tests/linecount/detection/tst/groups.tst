gap> G := SymmetricGroup(3);;
gap> Size(G);
6
gap> IsAbelian(G);
false
