// filesearch/Brix.NameOrder.h: the order in which a walk lists names, for whoever must list
// names as a walk would (the files of a git revision). Relies on Brix.Unicode's order key
// and the platform's own order where it has one.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Brix {

// Appends to key the key a walk sorts a name or path by (native: the OS's order, where
// Platform::HasNativeNameOrder()): keys compare bytewise, the raw names breaking ties.
void AppendWalkOrderKey(std::string_view name, bool native, std::string& key);

// Sorts positions by the name order of nameOf(position): the OS's own where it has one
// (Windows: CompareStringW's), else the program's locale-free one. The keys are built once
// per name into one reused buffer (the program's by AppendOrderKey), so neither the sort
// nor the names cost an allocation each on POSIX. Whether the OS has an order is asked once
// per sorter, never per name.
class TNameSorter {
public:
  TNameSorter();

  template <typename TNameOf>
  void Sort(std::vector<std::uint32_t>& positions, TNameOf nameOf) {
    if (positions.size() < 2) return;
    keys_.clear();
    refs_.clear();
    for (const std::uint32_t i : positions) {
      const std::size_t offset = keys_.size();
      AppendKey(nameOf(i));
      refs_.push_back({offset, keys_.size() - offset, i});
    }
    const std::string_view keys = keys_;
    std::sort(refs_.begin(), refs_.end(), [&](const TKeyRef& a, const TKeyRef& b) {
      const int c = keys.substr(a.Offset, a.Length).compare(keys.substr(b.Offset, b.Length));
      if (c != 0) return c < 0;
      return nameOf(a.Index) < nameOf(b.Index);
    });
    for (std::size_t k = 0; k < refs_.size(); ++k) positions[k] = refs_[k].Index;
  }

private:
  struct TKeyRef {
    std::size_t Offset, Length;
    std::uint32_t Index;
  };

  void AppendKey(std::string_view name);

  const bool native_;
  std::string keys_;
  std::vector<TKeyRef> refs_;
};

}  // namespace Brix
