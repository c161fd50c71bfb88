#include "treediff/Nolvex.RevisionSource.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "filesearch/Brix.FileUtils.h"
#include "treediff/Nolvex.PathSelection.h"
#include "util/Brix.WorkerPool.h"

namespace Nolvex {

namespace {

// Streams of `git cat-file --batch` reading one batch at once. 200 000 blobs (bench_gitrepo):
// one stream 2.37-2.42 s, 4 streams 0.77 s, 8 streams 0.56 s.
constexpr unsigned BlobStreams = 4;

// Blobs bigger than this are not read ahead but when opened, so that a batch of big files
// is never in memory at once.
constexpr std::int64_t ReadAheadLimit = std::int64_t{1} << 20;

// A blob's bytes, read as a file is.
class TBlobFile final : public Platform::TReadFile {
public:
  explicit TBlobFile(std::shared_ptr<const std::string> bytes) : bytes_(std::move(bytes)) {}
  std::int64_t Read(void* buffer, std::size_t size, std::string& reason) override {
    const std::int64_t got = ReadAt(buffer, size, position_, reason);
    position_ += got;
    return got;
  }
  std::int64_t ReadAt(void* buffer, std::size_t size, std::int64_t offset, std::string& /*reason*/) override {
    const auto at = static_cast<std::size_t>(std::min<std::int64_t>(offset, Size()));
    const std::size_t count = std::min(size, bytes_->size() - at);
    std::memcpy(buffer, bytes_->data() + at, count);
    return static_cast<std::int64_t>(count);
  }
  std::int64_t Size() override { return static_cast<std::int64_t>(bytes_->size()); }

private:
  std::shared_ptr<const std::string> bytes_;
  std::int64_t position_ = 0;
};

}  // namespace

TRevisionSource::TRevisionSource(std::string revision, std::vector<TSourceRoot> roots, TWalkSettings settings)
    : revision_(std::move(revision)), roots_(std::move(roots)), settings_(settings) {
  files_.Open(roots_.empty() ? Brix::GetAbsolutePath(".") : Brix::GetAbsolutePath(roots_.front().Dir), revision_);
}

std::vector<TSourceFile> TRevisionSource::ListFiles() {
  const std::vector<Brix::TRevisionFile>& listed = files_.Files();
  std::vector<std::string> paths;
  paths.reserve(listed.size());
  for (const Brix::TRevisionFile& file : listed) paths.push_back(file.Path);
  std::vector<TSourceFile> files;
  for (std::size_t r = 0; r < roots_.size(); ++r) {
    const std::optional<std::string> place = files_.PlaceOf(Brix::GetAbsolutePath(roots_[r].Dir));
    if (!place) continue;  // the mask's place is in no revision
    const std::string& rootDir = *place;
    const TPathSelection selection{rootDir, roots_[r].Masks, roots_[r].Depth, settings_.Filter, files_.WorkTree()};
    for (const std::size_t at : SelectPaths(paths, selection)) {
      const std::string& path = listed[at].Path;
      files.push_back({r, path.substr(rootDir.empty() ? 0 : rootDir.size() + 1), revision_ + ":" + path,
                       listed[at].BlobId, listed[at].Size});
    }
  }
  return files;
}

bool TRevisionSource::ReadBlobs(const std::vector<std::string>& ids,
                                std::map<std::string, std::shared_ptr<const std::string>>& into, std::string& error) {
  Brix::TBlobStream stream;
  if (!stream.Start(files_.WorkTree(), ids, error)) return false;
  for (const std::string& id : ids) {
    std::int64_t size = 0;
    if (!stream.Next(size, error)) {
      if (error.empty()) error = "git cat-file ended before blob " + id;
      return false;
    }
    auto bytes = std::make_shared<std::string>(static_cast<std::size_t>(size), '\0');
    for (std::size_t got = 0; got < bytes->size();) {
      const std::int64_t read = stream.Read(bytes->data() + got, bytes->size() - got, error);
      if (read <= 0) {
        if (error.empty()) error = "blob " + id + " ended early";
        return false;
      }
      got += static_cast<std::size_t>(read);
    }
    const std::lock_guard<std::mutex> guard(lock_);
    into[id] = std::move(bytes);
  }
  // Past the last blob's closing line end, so that git has written all before it is ended.
  std::int64_t none = 0;
  if (stream.Next(none, error) || !error.empty())
    return error.empty() ? (error = "git cat-file gave more blobs", false) : false;
  return stream.Finish(error);
}

void TRevisionSource::Prepare(std::span<const TSourceFile* const> files) {
  std::vector<std::string> ids;
  for (const TSourceFile* file : files) {
    if (file->Size <= ReadAheadLimit) ids.push_back(file->ContentId);
  }
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  blobs_.clear();  // the last batch's: its files have all been opened
  // Each stream reads a run of the ids on a thread of its own.
  const std::size_t streams = std::min<std::size_t>(BlobStreams, ids.size());
  std::vector<std::string> errors(streams);
  Brix::RunJobs(streams, static_cast<unsigned>(streams), [&](Brix::TJobQueue& jobs, bool) {
    for (std::size_t job = 0; jobs.Next(job);) {
      const std::size_t from = ids.size() * job / streams, to = ids.size() * (job + 1) / streams;
      ReadBlobs({ids.begin() + static_cast<std::ptrdiff_t>(from), ids.begin() + static_cast<std::ptrdiff_t>(to)},
                blobs_, errors[job]);
    }
  });
  for (const std::string& error : errors) {
    if (!error.empty()) throw TRevisionError(error);
  }
}

std::unique_ptr<Platform::TReadFile> TRevisionSource::Open(const TSourceFile& file, std::string& reason) {
  {
    const std::lock_guard<std::mutex> guard(lock_);
    const auto found = blobs_.find(file.ContentId);
    if (found != blobs_.end()) return std::make_unique<TBlobFile>(found->second);
  }
  // A big blob, read alone and held only while its file is open.
  std::map<std::string, std::shared_ptr<const std::string>> alone;
  if (!ReadBlobs({file.ContentId}, alone, reason)) return nullptr;
  return std::make_unique<TBlobFile>(alone.at(file.ContentId));
}

}  // namespace Nolvex
