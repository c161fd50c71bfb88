function y = moving_average(x, n)
% MOVING_AVERAGE  Average of each window of n samples.
%   y = moving_average(x, n) returns a vector as long as x.
if nargin < 2
    n = 3;
end
kernel = ones(1, n) / n;
y = conv(x, kernel, 'same');
end
