#include "gitrepo/Brix.GitRevision.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "gitrepo/Brix.GitProcess.h"

namespace Brix {

namespace {

constexpr std::size_t OutputBufferSize = std::size_t{64} << 10;
const TStringArray CatFileArgs{"cat-file", "--batch"};

bool ParseSize(std::string_view text, std::int64_t& size) {
  if (text.empty() || text.size() > 18) return false;
  size = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    size = size * 10 + (c - '0');
  }
  return true;
}

// One record of `ls-tree -r -z -l`: "MODE TYPE ID SIZE\tPATH" (SIZE right-aligned, "-" for a
// submodule). False when it has another form.
bool ParseTreeRecord(std::string_view record, std::string_view& mode, std::string_view& id, std::string_view& size,
                     std::string_view& path) {
  const std::size_t tab = record.find('\t');
  if (tab == std::string_view::npos) return false;
  path = record.substr(tab + 1);
  std::string_view head = record.substr(0, tab);
  const std::size_t space1 = head.find(' ');
  const std::size_t space2 = space1 == std::string_view::npos ? space1 : head.find(' ', space1 + 1);
  const std::size_t space3 = space2 == std::string_view::npos ? space2 : head.find(' ', space2 + 1);
  if (space3 == std::string_view::npos || path.empty()) return false;
  mode = head.substr(0, space1);
  id = head.substr(space2 + 1, space3 - space2 - 1);
  size = head.substr(space3 + 1);
  while (!size.empty() && size.front() == ' ') size.remove_prefix(1);
  return !id.empty();
}

}  // namespace

// ---- TRevisionReader ----------------------------------------------------------------

bool TRevisionReader::Open(const std::string& dir, std::string& error) {
  std::optional<TGitRepository> found = FindRepository(dir);
  if (!found) {
    error = "\"" + dir + "\" is not in a git work tree";
    return false;
  }
  repository_ = std::move(*found);
  return true;
}

bool TRevisionReader::ResolveCommit(std::string_view revision, std::string& commitId, std::string& error) const {
  // An argument ends at a NUL byte: git would be asked for another revision than this one.
  if (revision.find('\0') != std::string_view::npos) {
    error = "Unknown revision \"" + std::string(revision) + "\"";
    return false;
  }
  // --end-of-options: a revision that begins with "-" is still a revision.
  const TStringArray args{"rev-parse", "--verify", "--quiet", "--end-of-options", std::string(revision) + "^{commit}"};
  std::string output;
  Platform::TChildProcess git = StartGit(repository_.WorkTree, args, error);
  if (!git.Started()) return false;
  git.CloseInput();
  char buffer[256];
  std::string reason;
  for (std::int64_t n; (n = git.ReadOutput(buffer, sizeof buffer, reason)) > 0;) {
    output.append(buffer, static_cast<std::size_t>(n));
  }
  // --quiet: a name that is no commit ends with 1 (and a word on its type at most); any
  // other ending is git's own failure, named as such.
  std::string failure;
  int exitCode = 0;
  if (!FinishGit(git, args, failure, &exitCode)) {
    error = exitCode == 1 ? "Unknown revision \"" + std::string(revision) + "\"" : failure;
    return false;
  }
  commitId = std::string(Trim(output));
  if (commitId.empty()) {
    error = "Unknown revision \"" + std::string(revision) + "\"";
    return false;
  }
  return true;
}

bool TRevisionReader::ListFiles(const std::string& commitId, std::vector<TRevisionFile>& files,
                                std::string& error) const {
  const TStringArray args{"ls-tree", "-r", "-z", "-l", "--full-tree", commitId};
  files.clear();
  // False with the error for a record that is not git's.
  auto add = [&](std::string_view record) {
    std::string_view mode, id, size, path;
    if (!ParseTreeRecord(record, mode, id, size, path)) {
      error = GitCommandName(args) + " gave a record of an unknown form";
      return false;
    }
    if (mode != "100644" && mode != "100755") return true;  // links, submodules
    TRevisionFile file;
    if (!ParseSize(size, file.Size)) {
      error = GitCommandName(args) + " gave no size for \"" + std::string(path) + "\"";
      return false;
    }
    file.Path = path;
    file.BlobId = id;
    file.Executable = mode == "100755";
    files.push_back(std::move(file));
    return true;
  };
  Platform::TChildProcess git = StartGit(repository_.WorkTree, args, error);
  if (!git.Started()) return false;
  git.CloseInput();
  // The records are parsed as they come: the listing of a large tree is never held whole
  // beside the list made of it (200 000 files: 17 MB less at the peak).
  std::vector<char> buffer(OutputBufferSize);
  std::string pending;  // a record begun in an earlier piece
  std::string reason;
  bool good = true;
  for (std::int64_t n; good && (n = git.ReadOutput(buffer.data(), buffer.size(), reason)) != 0;) {
    if (n < 0) {
      error = "Unable to read the output of " + GitCommandName(args) + ": " + reason;
      good = false;
      break;
    }
    std::string_view piece(buffer.data(), static_cast<std::size_t>(n));
    for (std::size_t nul; good && (nul = piece.find('\0')) != std::string_view::npos; piece.remove_prefix(nul + 1)) {
      if (pending.empty()) {
        good = add(piece.substr(0, nul));
      } else {
        pending.append(piece.substr(0, nul));
        good = add(pending);
        pending.clear();
      }
    }
    if (good) pending.append(piece);
  }
  if (!good) {  // git is ended with the child
    files.clear();
    return false;
  }
  // git's own failure first: a listing it cut short is no malformed record.
  if (!FinishGit(git, args, error)) {
    files.clear();
    return false;
  }
  if (!pending.empty()) {
    files.clear();
    error = GitCommandName(args) + " gave a record of an unknown form";
    return false;
  }
  return true;
}

// ---- TBlobStream --------------------------------------------------------------------

bool TBlobStream::Start(const std::string& workTree, std::vector<std::string> ids, std::string& error) {
  ids_ = std::move(ids);
  written_ = headed_ = inFlight_ = 0;
  left_ = -1;
  failed_ = false;
  begin_ = end_ = 0;
  buffer_.assign(OutputBufferSize, '\0');
  git_ = StartGit(workTree, CatFileArgs, error);
  if (!git_.Started()) return false;
  WriteAhead(error);
  return !failed_;
}

// Keeps the ids written but not yet answered within what the pipe holds, so that this
// process never blocks writing while git blocks writing an answer nobody reads yet.
void TBlobStream::WriteAhead(std::string& error) {
  std::string batch;
  while (written_ < ids_.size() && inFlight_ + batch.size() + ids_[written_].size() + 1 <= Platform::ChildPipeCapacity) {
    batch.append(ids_[written_++]).push_back('\n');
  }
  if (!batch.empty()) {
    std::string reason;
    if (!git_.WriteInput(batch, reason)) {
      failed_ = true;
      error = "Unable to write to " + GitCommandName(CatFileArgs) + ": " + reason;
      return;
    }
    inFlight_ += batch.size();
  }
  if (written_ == ids_.size()) git_.CloseInput();  // git ends once it has answered the last
}

bool TBlobStream::Fill(std::string& error) {
  if (begin_ == end_) begin_ = end_ = 0;
  if (end_ == buffer_.size()) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  std::string reason;
  const std::int64_t n = git_.ReadOutput(buffer_.data() + end_, buffer_.size() - end_, reason);
  if (n > 0) {
    end_ += static_cast<std::size_t>(n);
    return true;
  }
  failed_ = true;
  error = n < 0 ? "Unable to read from " + GitCommandName(CatFileArgs) + ": " + reason : EndedEarly();
  return false;
}

std::string TBlobStream::EndedEarly() const {
  return GitCommandName(CatFileArgs) + " ended early, after " + std::to_string(headed_) + " of " +
         std::to_string(ids_.size()) + " blobs";
}

bool TBlobStream::ReadHeader(std::int64_t& size, std::string& error) {
  const std::string& id = ids_[headed_];
  std::size_t newline;
  while ((newline = std::string_view(buffer_.data() + begin_, end_ - begin_).find('\n')) == std::string_view::npos) {
    if (end_ - begin_ == buffer_.size()) {
      failed_ = true;
      error = GitCommandName(CatFileArgs) + " gave an overlong header for " + id;
      return false;
    }
    if (!Fill(error)) return false;
  }
  const std::string_view header(buffer_.data() + begin_, newline);
  begin_ += newline + 1;
  inFlight_ -= id.size() + 1;
  ++headed_;
  const std::string expected = id + " blob ";
  if (!header.starts_with(expected) || !ParseSize(header.substr(expected.size()), size)) {
    failed_ = true;
    error = "git has no blob " + id + " (" + std::string(header) + ")";
    return false;
  }
  left_ = size;
  return true;
}

bool TBlobStream::Next(std::int64_t& size, std::string& error) {
  error.clear();
  if (failed_) {
    error = EndedEarly();
    return false;
  }
  if (left_ >= 0) {  // the rest of the current blob, then its closing line end
    while (left_ > 0) {
      if (begin_ == end_ && !Fill(error)) return false;
      const std::size_t take = static_cast<std::size_t>(std::min<std::int64_t>(left_, end_ - begin_));
      begin_ += take;
      left_ -= take;
    }
    if (begin_ == end_ && !Fill(error)) return false;
    if (buffer_[begin_++] != '\n') {
      failed_ = true;
      error = GitCommandName(CatFileArgs) + " gave a blob of another size than announced";
      return false;
    }
    left_ = -1;
  }
  if (headed_ == ids_.size()) return false;
  WriteAhead(error);
  if (failed_) return false;
  return ReadHeader(size, error);
}

std::int64_t TBlobStream::Read(void* buffer, std::size_t size, std::string& error) {
  if (left_ <= 0 || size == 0) return failed_ ? -1 : 0;
  const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(left_, static_cast<std::int64_t>(size)));
  if (begin_ == end_) {
    if (want >= buffer_.size()) {  // a large piece goes from the pipe straight to the caller
      std::string reason;
      const std::int64_t n = git_.ReadOutput(buffer, want, reason);
      if (n <= 0) {
        failed_ = true;
        error = n < 0 ? "Unable to read from " + GitCommandName(CatFileArgs) + ": " + reason : EndedEarly();
        return -1;
      }
      left_ -= n;
      return n;
    }
    if (!Fill(error)) return -1;
  }
  const std::size_t take = std::min(want, end_ - begin_);
  std::memcpy(buffer, buffer_.data() + begin_, take);
  begin_ += take;
  left_ -= static_cast<std::int64_t>(take);
  return static_cast<std::int64_t>(take);
}

bool TBlobStream::Finish(std::string& error) {
  if (!git_.Started()) {
    error = GitCommandName(CatFileArgs) + " was not started";
    return false;
  }
  const bool allRead = !failed_ && headed_ == ids_.size() && left_ <= 0;
  std::string failure;
  const bool gitOk = FinishGit(git_, CatFileArgs, failure);
  if (!gitOk) {
    error = failure;
  } else if (!allRead) {
    error = failed_ ? EndedEarly() : GitCommandName(CatFileArgs) + ": not every blob was read";
  }
  git_ = Platform::TChildProcess();
  return gitOk && allRead;
}

}  // namespace Brix
