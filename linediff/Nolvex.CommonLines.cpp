#include "linediff/Nolvex.CommonLines.h"

#include <algorithm>
#include <limits>

namespace Nolvex {

namespace {

struct TBox {  // a[Off1, Lim1) against b[Off2, Lim2)
  std::int64_t Off1, Lim1, Off2, Lim2;
};

struct TSplit {
  std::int64_t X, Y;
  bool Exact;
};

// The furthest-reaching paths from both corners of a box, by diagonal d = x - y: forward
// ones at the largest x, backward ones at the smallest. Indexed relative to the diagonal of
// the corner they start from, so that 2 * limit + 3 entries each are enough.
class TSnakeSearch {
public:
  TSnakeSearch(const std::uint32_t* a, const std::uint32_t* b, std::int64_t limit)
      : a_(a), b_(b), limit_(limit), forward_(2 * limit + 3), backward_(2 * limit + 3) {}

  // A point of the box on a shortest edit path when the search stays within the limit.
  // The box's first and last lines differ (prefix and suffix are stripped).
  TSplit Find(const TBox& box) {
    const auto [off1, lim1, off2, lim2] = box;
    const std::int64_t dmin = off1 - lim2, dmax = lim1 - off2;
    fmid_ = off1 - off2;
    bmid_ = lim1 - lim2;
    const bool odd = ((fmid_ - bmid_) & 1) != 0;
    std::int64_t fmin = fmid_, fmax = fmid_, bmin = bmid_, bmax = bmid_;
    F(fmid_) = off1;
    B(bmid_) = lim1;
    for (std::int64_t cost = 1;; ++cost) {
      // Widen the range of diagonals by one each way, or narrow it by one at the box's edge.
      if (fmin > dmin) F(--fmin - 1) = -1;
      else ++fmin;
      if (fmax < dmax) F(++fmax + 1) = -1;
      else --fmax;
      for (std::int64_t d = fmax; d >= fmin; d -= 2) {
        std::int64_t i1 = F(d - 1) >= F(d + 1) ? F(d - 1) + 1 : F(d + 1);
        std::int64_t i2 = i1 - d;
        while (i1 < lim1 && i2 < lim2 && a_[i1] == b_[i2]) ++i1, ++i2;
        F(d) = i1;
        if (odd && bmin <= d && d <= bmax && B(d) <= i1) return {i1, i2, true};
      }
      if (bmin > dmin) B(--bmin - 1) = Far;
      else ++bmin;
      if (bmax < dmax) B(++bmax + 1) = Far;
      else --bmax;
      for (std::int64_t d = bmax; d >= bmin; d -= 2) {
        std::int64_t i1 = B(d - 1) < B(d + 1) ? B(d - 1) : B(d + 1) - 1;
        std::int64_t i2 = i1 - d;
        while (i1 > off1 && i2 > off2 && a_[i1 - 1] == b_[i2 - 1]) --i1, --i2;
        B(d) = i1;
        if (!odd && fmin <= d && d <= fmax && i1 <= F(d)) return {i1, i2, true};
      }
      if (cost >= limit_) return Furthest(box, fmin, fmax, bmin, bmax);
    }
  }

private:
  static constexpr std::int64_t Far = std::numeric_limits<std::int64_t>::max();

  std::int64_t& F(std::int64_t d) { return forward_[static_cast<std::size_t>(d - fmid_ + limit_ + 1)]; }
  std::int64_t& B(std::int64_t d) { return backward_[static_cast<std::size_t>(d - bmid_ + limit_ + 1)]; }

  // The point, clamped to the box, that either search has brought furthest from its corner.
  TSplit Furthest(const TBox& box, std::int64_t fmin, std::int64_t fmax, std::int64_t bmin, std::int64_t bmax) {
    const auto [off1, lim1, off2, lim2] = box;
    std::int64_t fbest = -1, fbestX = -1;
    for (std::int64_t d = fmax; d >= fmin; d -= 2) {
      std::int64_t i1 = std::min(F(d), lim1), i2 = i1 - d;
      if (i2 > lim2) i1 = lim2 + d, i2 = lim2;
      if (i1 + i2 > fbest) fbest = i1 + i2, fbestX = i1;
    }
    std::int64_t bbest = Far, bbestX = Far;
    for (std::int64_t d = bmax; d >= bmin; d -= 2) {
      std::int64_t i1 = std::max(off1, B(d)), i2 = i1 - d;
      if (i2 < off2) i1 = off2 + d, i2 = off2;
      if (i1 + i2 < bbest) bbest = i1 + i2, bbestX = i1;
    }
    if ((lim1 + lim2) - bbest < fbest - (off1 + off2)) return {fbestX, fbest - fbestX, false};
    return {bbestX, bbest - bbestX, false};
  }

  const std::uint32_t* a_;
  const std::uint32_t* b_;
  std::int64_t limit_;
  std::vector<std::int64_t> forward_, backward_;
  std::int64_t fmid_ = 0, bmid_ = 0;
};

}  // namespace

bool MarkCommonLines(std::span<const std::uint32_t> a, std::span<const std::uint32_t> b, std::int64_t costLimit,
                     std::vector<bool>& aMatched, std::vector<bool>& bMatched) {
  const auto n = static_cast<std::int64_t>(a.size()), m = static_cast<std::int64_t>(b.size());
  // No search needs more edits than the two sides have lines.
  TSnakeSearch search(a.data(), b.data(), std::clamp<std::int64_t>(costLimit, 1, n + m + 1));
  bool exact = true;
  std::vector<TBox> boxes{{0, n, 0, m}};
  while (!boxes.empty()) {
    TBox box = boxes.back();
    boxes.pop_back();
    auto& [off1, lim1, off2, lim2] = box;
    for (; off1 < lim1 && off2 < lim2 && a[off1] == b[off2]; ++off1, ++off2) aMatched[off1] = bMatched[off2] = true;
    for (; off1 < lim1 && off2 < lim2 && a[lim1 - 1] == b[lim2 - 1]; --lim1, --lim2)
      aMatched[lim1 - 1] = bMatched[lim2 - 1] = true;
    if (off1 == lim1 || off2 == lim2) continue;  // only added or only removed lines are left
    const TSplit split = search.Find(box);
    exact = exact && split.Exact;
    const bool inside = split.X >= off1 && split.X <= lim1 && split.Y >= off2 && split.Y <= lim2;
    if (!inside || (split.X == off1 && split.Y == off2) || (split.X == lim1 && split.Y == lim2)) {
      exact = false;  // no progress to make: the box stays all changed, which is still valid
      continue;
    }
    boxes.push_back({split.X, lim1, split.Y, lim2});
    boxes.push_back({off1, split.X, off2, split.Y});
  }
  return exact;
}

}  // namespace Nolvex
