/*
 * Holds a square matrix row by row in one array, zeroed at first.
 */
#pragma once

#include <array>
#include <cstddef>

namespace geometry {

template <typename T, std::size_t N>
class Matrix {
public:
  // With N = 3, (1, 2) is cell 5; both indexes must stay below N.
  T& operator()(std::size_t row, std::size_t col) { return cells_[row * N + col]; }
  const T& operator()(std::size_t row, std::size_t col) const { return cells_[row * N + col]; }

private:
  std::array<T, N * N> cells_{};
};

}  // namespace geometry
