// gitrepo/Brix.GitRevision.h: the files of a git revision and their contents, read from the
// repository without a checkout, through git's plumbing: `git rev-parse` resolves the
// revision, `git ls-tree -r -z -l` lists its files, and one `git cat-file --batch` process
// streams the blobs in pieces, so a large one is never whole in memory. Measured on 200 000
// distinct files of 2.4 KB (one pack): listing 0.18-0.23 s, listing and reading every blob
// 2.37-2.42 s; libgit2 1.5.1 0.055 s and 2.31-2.40 s, each blob whole in memory. Plumbing,
// then: the same speed in all, no build dependency, and the same on Windows wherever git is.
// Streams are independent processes: 4 of them on 4 threads read the same in 0.77 s, 8 in
// 0.56 s (bench_gitrepo).
// Every failure is an error naming it (outside a work tree, an unknown revision, git missing
// or failing, a read that ended early), never a shorter list taken for the whole.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gitrepo/Brix.GitRepository.h"
#include "platform/Platform.h"

namespace Brix {

// A file of a revision: a blob with mode 100644 or 100755. Links (120000) and submodules
// (160000) are left out, as the walk leaves out links.
struct TRevisionFile {
  std::string Path;    // below the work tree's root, "/"-separated
  std::string BlobId;  // hex
  std::int64_t Size = 0;
  bool Executable = false;
};

class TRevisionReader {
public:
  // Finds the work tree dir belongs to; false with an error when it is in none.
  bool Open(const std::string& dir, std::string& error);
  const TGitRepository& Repository() const { return repository_; }

  // The commit revision names (anything git rev-parse takes, never read as an option);
  // false with an error naming the revision when there is no such commit.
  bool ResolveCommit(std::string_view revision, std::string& commitId, std::string& error) const;
  // Every file of commitId, in git's order (bytewise by path); false with an error.
  bool ListFiles(const std::string& commitId, std::vector<TRevisionFile>& files, std::string& error) const;

private:
  TGitRepository repository_;
};

// The contents of blobs, in the order asked, from one `git cat-file --batch`:
//   stream.Start(workTree, ids); while (stream.Next(size)) { while (stream.Read(...) > 0) ...; }
//   stream.Finish()
class TBlobStream {
public:
  // Starts git in workTree to read ids (hex blob ids) in this order.
  bool Start(const std::string& workTree, std::vector<std::string> ids, std::string& error);
  // Moves to the next blob (the rest of the current one is skipped): true with its size;
  // false at the end (error empty) or on failure (error set).
  bool Next(std::int64_t& size, std::string& error);
  // Up to size bytes of the current blob: the count, 0 at its end, -1 with error.
  std::int64_t Read(void* buffer, std::size_t size, std::string& error);
  // Ends git; false with an error when it failed or a blob asked for was not read.
  bool Finish(std::string& error);

private:
  bool Fill(std::string& error);  // more of git's output into buffer_; false at its end or on failure
  bool ReadHeader(std::int64_t& size, std::string& error);
  void WriteAhead(std::string& error);
  std::string EndedEarly() const;

  Platform::TChildProcess git_;
  std::vector<std::string> ids_;
  std::size_t written_ = 0;   // ids handed to git
  std::size_t headed_ = 0;    // headers read
  std::size_t inFlight_ = 0;  // bytes written whose answer has not begun
  std::int64_t left_ = -1;    // bytes of the current blob still unread; -1 before the first
  bool failed_ = false;
  std::vector<char> buffer_;
  std::size_t begin_ = 0, end_ = 0;  // unread bytes of buffer_
};

}  // namespace Brix
