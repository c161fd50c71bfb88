use v6;
use Test;

plan 3;

my @stack;
@stack.push(1);
@stack.push(2);
is @stack.elems, 2, 'two items';
is @stack.pop, 2, 'last in, first out';
ok @stack.elems == 1, 'one left';

done-testing;
