// linediff/Nolvex.CommonLines.h: the core of the line diff (Nolvex.LineDiff.h): a longest
// common subsequence of two arrays of line ids by Myers' O(ND) algorithm in linear space
// (the middle snake, divide and conquer, iterative so that no input deepens the stack).
#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace Nolvex {

// Marks in aMatched and bMatched (sized as a and b, all false) the lines of a common
// subsequence of a and b. True when it is a longest one; false when a middle-snake search
// reached costLimit edits (at least 1) and split where it had got furthest instead.
bool MarkCommonLines(std::span<const std::uint32_t> a, std::span<const std::uint32_t> b, std::int64_t costLimit,
                     std::vector<bool>& aMatched, std::vector<bool>& bMatched);

}  // namespace Nolvex
