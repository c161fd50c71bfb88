// filesearch/Brix.WalkFilter.h: the hook by which the walk leaves entries out.
// A filter gives each directory a scope once the directory has been listed (so a scope may
// read a file the listing shows, such as an ignore file, without a lookup of its own); the
// scope judges the directory's entries: a file left out is not listed, a subdirectory left
// out is never listed at all. The start directory is always listed.
// Scopes are made on the walk's listing threads: Start and Enter must be thread-safe, and
// may be called again for a directory whose scope could not be made (TOutOfHandlesError).
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"
#include "util/Brix.Error.h"

namespace Brix {

// A file a scope needs (an ignore file) could not be opened for want of descriptors:
//   Unable to open file "NAME": Too many open files
// The walk gives back the handles it keeps and makes the scope again; thrown from there
// too, it ends the run, since a scope without its rules would let the wrong files through.
class TOutOfHandlesError : public TError {
public:
  TOutOfHandlesError(std::string_view fileName, std::string_view reason);
  std::string_view Kind() const noexcept override { return "TFileOpenError"; }
  const std::string& Name() const { return name_; }

private:
  std::string name_;
};

class TDirScope {
public:
  virtual ~TDirScope() = default;
  // True when the entry of this directory is kept: a file listed, a subdirectory (isDir)
  // entered.
  virtual bool Keeps(const Platform::TDirEntry& entry, bool isDir) const = 0;
  // The scope of a kept subdirectory, called with its listing; path is the one listed.
  virtual std::shared_ptr<const TDirScope> Enter(std::string_view name, const std::string& path,
                                                 const std::vector<Platform::TDirEntry>& entries) const = 0;
};

class TWalkFilter {
public:
  virtual ~TWalkFilter() = default;
  // The scope of a walk's start directory, called with its listing.
  virtual std::shared_ptr<const TDirScope> Start(const std::string& path,
                                                 const std::vector<Platform::TDirEntry>& entries) const = 0;
};

}  // namespace Brix
