use v6;

class Stack {
    has @!items;

    method push($item) { @!items.push($item) }
    method pop() { @!items.pop }
    method elems() { @!items.elems }
}

my $s = Stack.new;
$s.push($_) for 1..3;
say $s.pop;
