// Tests of the sum function.
function r = double_it(x)
    r = 2 * x;
endfunction

assert_checkequal(double_it(2), 4);
assert_checkequal(sum([1 2 3]), 6);
disp("done");
