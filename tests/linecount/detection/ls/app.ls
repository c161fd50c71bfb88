# Squares of the even numbers.
require! prelude: {filter, map}

evens = filter even, [1 to 10]
squares = map (^ 2), evens
console.log squares
