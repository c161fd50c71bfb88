#include "linediff/Nolvex.LineDiff.h"

#include <algorithm>
#include <limits>
#include <span>
#include <stdexcept>

#include "linediff/Nolvex.CommonLines.h"

namespace Nolvex {

namespace {

constexpr std::uint32_t NoClass = std::numeric_limits<std::uint32_t>::max();  // a new line no old line has
constexpr std::int64_t MaxLines = std::numeric_limits<std::int32_t>::max() - 1;
constexpr std::int64_t MinTableSize = 64;

// Slots for this many classes at a load of at most 7/8. The table is sized by the old lines
// (a bound on their classes), so its real load is lower as soon as lines repeat. Against a
// load of 3/4, two 100 MB files of mostly distinct lines took 64.5 MiB instead of 59.6 MiB
// (and 0.71 s against 0.76-0.85 s, lines added one at a time on a loaded machine).
std::int64_t TableSizeFor(std::int64_t classes) { return std::max(MinTableSize, classes / 7 * 8 + 8); }

// The steps of the searches grow with lines left * limit: the budget keeps the worst case
// near a second however many lines are left (a million reversed: 0.83 s), and every pair of
// up to 23 170 lines left exact.
constexpr std::int64_t CostBudget = std::int64_t{1} << 28;
constexpr std::int64_t MinCostLimit = 256;

std::int64_t DefaultCostLimit(std::int64_t lines) {
  return std::max(MinCostLimit, CostBudget / std::max<std::int64_t>(lines, 1));
}

// Walks the lines of one side that are in the common subsequence, by their line number.
class TMatchWalk {
public:
  TMatchWalk(const std::vector<bool>& kept, const std::vector<bool>& matched) : kept_(kept), matched_(matched) {}
  // The next matched line, or false after the last.
  bool Next() {
    for (++line_; line_ < static_cast<std::int64_t>(kept_.size()); ++line_) {
      if (!kept_[line_]) continue;
      if (matched_[++left_]) return true;
    }
    return false;
  }
  std::int64_t Line() const { return line_; }
  std::int64_t Left() const { return left_; }  // its place among the lines left

private:
  const std::vector<bool>& kept_;
  const std::vector<bool>& matched_;
  std::int64_t line_ = -1;
  std::int64_t left_ = -1;
};

}  // namespace

TLineDiffer::TLineDiffer(TLineDiffOptions options) : options_(options) {}

void TLineDiffer::Reserve(std::int64_t oldLines, std::int64_t newLines) {
  oldIds_.reserve(static_cast<std::size_t>(std::clamp<std::int64_t>(oldLines, 0, MaxLines)));
  newIds_.reserve(static_cast<std::size_t>(std::clamp<std::int64_t>(newLines, 0, MaxLines)));
  const std::int64_t size = TableSizeFor(std::clamp<std::int64_t>(oldLines, 0, MaxLines));
  if (size > static_cast<std::int64_t>(table_.size()) && classes_ == 0) {
    table_.assign(static_cast<std::size_t>(size), 0);
    seenInNew_.assign(static_cast<std::size_t>(size), false);
  }
}

// Class ids are slots of the table, so growing it renumbers the old lines already added.
void TLineDiffer::GrowTable(std::int64_t classes) {
  std::vector<std::uint64_t> old = std::move(table_);
  table_.assign(static_cast<std::size_t>(TableSizeFor(std::max({classes_ * 2, classes, MinTableSize}))), 0);
  std::vector<std::uint32_t> moved(old.size());
  classes_ = 0;
  for (std::size_t slot = 0; slot < old.size(); ++slot)
    if (old[slot] != 0) moved[slot] = Intern(old[slot], true);
  old = {};
  for (auto& id : oldIds_) id = moved[id];
  seenInNew_.assign(table_.size(), false);
}

std::uint64_t TLineDiffer::HomeSlot(std::uint64_t hash) const { return ((hash >> 32) * table_.size()) >> 32; }

// The table of a big file is far larger than the caches: asking for the slots of a batch
// before interning it lets their misses overlap.
void TLineDiffer::Prefetch(std::span<const std::uint64_t> hashes) const {
  if (hashes.size() < 2) return;
  for (std::uint64_t hash : hashes) __builtin_prefetch(table_.data() + HomeSlot(hash));
}

// The class of hash; a new one when add is set, else NoClass when there is none.
std::uint32_t TLineDiffer::Intern(std::uint64_t hash, bool add) {
  hash = std::max<std::uint64_t>(hash, 1);  // 0 marks a free slot
  const std::uint64_t size = table_.size();
  std::uint64_t slot = HomeSlot(hash);
  while (table_[slot] != 0 && table_[slot] != hash) slot = slot + 1 == size ? 0 : slot + 1;
  if (table_[slot] == 0) {
    if (!add) return NoClass;
    table_[slot] = hash;
    ++classes_;
  }
  return static_cast<std::uint32_t>(slot);
}

void TLineDiffer::AddOldLines(std::span<const std::uint64_t> hashes) {
  const auto count = static_cast<std::int64_t>(hashes.size());
  if (oldLines_ + count > MaxLines) throw std::length_error("too many lines to diff");
  if (table_.empty() || (classes_ + count) * 8 > static_cast<std::int64_t>(table_.size()) * 7)
    GrowTable(classes_ + count);
  Prefetch(hashes);
  for (std::uint64_t hash : hashes) oldIds_.push_back(Intern(hash, true));
  oldLines_ += count;
}

void TLineDiffer::AddNewLines(std::span<const std::uint64_t> hashes) {
  const auto count = static_cast<std::int64_t>(hashes.size());
  if (newLines_ + count > MaxLines) throw std::length_error("too many lines to diff");
  if (table_.empty()) GrowTable(0);
  Prefetch(hashes);
  for (std::uint64_t hash : hashes) {
    const std::uint32_t id = Intern(hash, false);
    if (id != NoClass) seenInNew_[id] = true;
    newIds_.push_back(id);
  }
  newLines_ += count;
}

// Drops the lines that only one side has from the id arrays, keeping which they were.
void TLineDiffer::SetAside() {
  nextFreshId_ = static_cast<std::uint32_t>(table_.size());
  table_ = {};
  oldKept_.assign(static_cast<std::size_t>(oldLines_), false);
  newKept_.assign(static_cast<std::size_t>(newLines_), false);
  std::size_t left = 0;
  for (std::size_t i = 0; i < oldIds_.size(); ++i)
    if (seenInNew_[oldIds_[i]]) oldKept_[i] = true, oldIds_[left++] = oldIds_[i];
  oldIds_.resize(left);
  left = 0;
  for (std::size_t j = 0; j < newIds_.size(); ++j)
    if (newIds_[j] != NoClass) newKept_[j] = true, newIds_[left++] = newIds_[j];
  newIds_.resize(left);
  seenInNew_ = {};
}

// One pass over the matched pairs; a pair whose bytes differ gets its new line an id of its
// own. True when every pair was the same bytes.
bool TLineDiffer::ConfirmMatches(TLineComparer& comparer) {
  bool allSame = true;
  TMatchWalk oldWalk(oldKept_, oldMatched_), newWalk(newKept_, newMatched_);
  while (oldWalk.Next() && newWalk.Next()) {
    if (comparer.SameLines(oldWalk.Line(), newWalk.Line())) continue;
    newIds_[static_cast<std::size_t>(newWalk.Left())] = nextFreshId_++;
    allSame = false;
  }
  return allSame;
}

TLineDiffCounts TLineDiffer::Count(std::vector<TChangeRun>* runs) const {
  TLineDiffCounts counts;
  TMatchWalk oldWalk(oldKept_, oldMatched_), newWalk(newKept_, newMatched_);
  std::int64_t oldAt = 0, newAt = 0;  // the first lines after the last common pair
  for (;;) {
    const bool more = oldWalk.Next() && newWalk.Next();
    const std::int64_t oldEnd = more ? oldWalk.Line() : oldLines_, newEnd = more ? newWalk.Line() : newLines_;
    const std::int64_t removed = oldEnd - oldAt, added = newEnd - newAt, modified = std::min(removed, added);
    counts.Modified += modified;
    counts.Removed += removed - modified;
    counts.Added += added - modified;
    if (runs && (removed > 0 || added > 0)) runs->push_back({oldAt, removed, newAt, added});
    if (!more) break;
    ++counts.Same;
    oldAt = oldEnd + 1;
    newAt = newEnd + 1;
  }
  return counts;
}

TLineDiffCounts TLineDiffer::Diff(TLineComparer& comparer, std::vector<TChangeRun>* runs) {
  if (table_.empty()) GrowTable(0);
  SetAside();
  const std::int64_t limit = options_.CostLimit > 0
                                 ? options_.CostLimit
                                 : DefaultCostLimit(static_cast<std::int64_t>(oldIds_.size() + newIds_.size()));
  bool exact = true, collided = false;
  for (bool first = true;; first = false) {
    if (!first) comparer.Rewind();
    oldMatched_.assign(oldIds_.size(), false);
    newMatched_.assign(newIds_.size(), false);
    exact = MarkCommonLines(oldIds_, newIds_, limit, oldMatched_, newMatched_);
    if (ConfirmMatches(comparer)) break;
    collided = true;
  }
  if (runs) runs->clear();
  TLineDiffCounts counts = Count(runs);
  counts.Approximate = !exact || collided;
  *this = TLineDiffer(options_);
  return counts;
}

}  // namespace Nolvex
