#include "app/Nolvex.DuplicateFinder.h"

#include <cstring>
#include <utility>

#include "platform/Platform.h"

namespace Nolvex {

namespace {

constexpr std::size_t BufferSize = std::size_t{64} << 10;

// FNV-1a, 64 bits: the hash only narrows the byte comparison down, so speed matters more
// than strength here (a collision costs one comparison, never a wrong answer).
constexpr std::uint64_t FnvOffset = 0xcbf29ce484222325ULL;
constexpr std::uint64_t FnvPrime = 0x100000001b3ULL;

// Fills buffer from file as far as it goes: the bytes had, 0 at the end, -1 on failure.
std::int64_t ReadFull(Platform::TReadFile& file, char* buffer, std::size_t size) {
  std::size_t got = 0;
  std::string reason;
  while (got < size) {
    const std::int64_t n = file.Read(buffer + got, size - got, reason);
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<std::int64_t>(got);
}

}  // namespace

TDuplicateFinder::TDuplicateFinder(std::function<std::string(std::size_t)> nameOf)
    : nameOf_(std::move(nameOf)), buffers_(std::make_unique<char[]>(2 * BufferSize)) {}

std::optional<std::uint64_t> TDuplicateFinder::HashOf(std::size_t index) {
  std::string reason;
  const std::unique_ptr<Platform::TReadFile> file = Platform::FileSystem().OpenRead(nameOf_(index), reason);
  if (!file) return std::nullopt;
  std::uint64_t hash = FnvOffset;
  for (;;) {
    const std::int64_t n = ReadFull(*file, buffers_.get(), BufferSize);
    if (n < 0) return std::nullopt;
    if (n == 0) return hash;
    for (std::int64_t i = 0; i < n; ++i) {
      hash ^= static_cast<unsigned char>(buffers_[static_cast<std::size_t>(i)]);
      hash *= FnvPrime;
    }
  }
}

bool TDuplicateFinder::SameBytes(std::size_t a, std::size_t b) {
  std::string reason;
  const std::unique_ptr<Platform::TReadFile> first = Platform::FileSystem().OpenRead(nameOf_(a), reason);
  const std::unique_ptr<Platform::TReadFile> second = Platform::FileSystem().OpenRead(nameOf_(b), reason);
  if (!first || !second) return false;
  char* const one = buffers_.get();
  char* const two = one + BufferSize;
  for (;;) {
    const std::int64_t n = ReadFull(*first, one, BufferSize);
    const std::int64_t m = ReadFull(*second, two, BufferSize);
    if (n < 0 || m < 0 || n != m) return false;
    if (n == 0) return true;
    if (std::memcmp(one, two, static_cast<std::size_t>(n)) != 0) return false;
  }
}

std::optional<std::size_t> TDuplicateFinder::Check(std::size_t index, std::int64_t size) {
  if (size < 0) return std::nullopt;
  TSizeBucket& bucket = bySize_[size];
  if (!bucket.Unhashed && bucket.ByHash.empty()) {
    bucket.Unhashed = index;
    return std::nullopt;
  }
  // All empty files are one content: no read needed to tell.
  const auto hashOf = [&](std::size_t i) { return size == 0 ? std::optional<std::uint64_t>(FnvOffset) : HashOf(i); };
  const std::optional<std::uint64_t> hash = hashOf(index);
  if (!hash) return std::nullopt;
  if (bucket.Unhashed) {
    if (const std::optional<std::uint64_t> first = hashOf(*bucket.Unhashed))
      bucket.ByHash.emplace(*first, *bucket.Unhashed);
    bucket.Unhashed.reset();
  }
  // Equal hashes are checked byte for byte: a collision costs a comparison, never a wrong answer.
  // The bucket holds one file of each content met, so at most one of them matches.
  const auto [from, to] = bucket.ByHash.equal_range(*hash);
  for (auto it = from; it != to; ++it) {
    if (size == 0 || SameBytes(it->second, index)) return it->second;
  }
  bucket.ByHash.emplace(*hash, index);
  return std::nullopt;
}

}  // namespace Nolvex
