-- Mean of a sequence
include std/math.e

public function mean(sequence s)
    atom total = 0
    for i = 1 to length(s) do
        total += s[i]
    end for
    return total / length(s)
end function

? mean({1, 2, 3, 4})
