# Fibonacci numbers by iteration.
Fib := function(n)
    local a, b, i;
    a := 0; b := 1;
    for i in [1..n] do
        b := a + b; a := b - a;
    od;
    return a;
end;

Print(Fib(10), "\n");
