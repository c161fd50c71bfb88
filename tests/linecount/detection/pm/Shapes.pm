unit module Shapes;

class Circle is export {
    has $.radius;
    method area { pi * $!radius ** 2 }
}

sub describe($shape) is export {
    "{$shape.^name} with area {$shape.area.round(0.01)}"
}
