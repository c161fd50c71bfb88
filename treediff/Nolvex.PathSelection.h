// treediff/Nolvex.PathSelection.h: the files a mask selects from a listing of paths that is
// no directory on disk (a revision's files), chosen as the walk chooses on disk: below the
// mask's directory, at most its depth of levels down, a name matching the mask (the same
// matcher, case-insensitive), and kept by the selection's scopes, which are handed each
// directory's entries as the walk hands them a listing.
//   paths {"a.c", "src/b.c", "src/x/c.c", "src/d.h"}, root "src", mask "*.c", depth 0
//     -> {"src/b.c"}       depth 1 -> {"src/b.c", "src/x/c.c"}
// Order: the directories by level, then by path; the files of one in name order (bytes).
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "util/Brix.Strings.h"

namespace Brix {
class TWalkFilter;
}

namespace Nolvex {

struct TPathSelection {
  std::string RootDir;                        // a path of the listing ("/"-separated), "" for its top
  Brix::TStringArray Masks;                   // name patterns; a file matching any of them is selected
  std::uint16_t Depth = 0;                    // levels below RootDir that are searched
  const Brix::TWalkFilter* Filter = nullptr;  // not owned; none: every entry is kept
  std::string DiskTop;                        // where the listing's top stands on disk: the path a scope is told
};

// The positions in paths ("/"-separated, below the listing's top, in any order) of the files
// selection selects. Throws TMaskSetError on a malformed mask, as a search does.
std::vector<std::size_t> SelectPaths(std::span<const std::string> paths, const TPathSelection& selection);

}  // namespace Nolvex
