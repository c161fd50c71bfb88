(* Fibonacci numbers, memoised *)
BeginPackage["Fib`"]

fib::usage = "fib[n] gives the nth Fibonacci number."

Begin["`Private`"]
fib[0] = 0;
fib[1] = 1;
fib[n_Integer?Positive] := fib[n] = fib[n - 1] + fib[n - 2]
End[]

EndPackage[]
