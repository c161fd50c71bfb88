// Fuzzes the ignore rules: any pattern text and path bytes. Besides never crashing or
// hanging, the patterns of one file must not bleed into each other: the patterns compiled
// together decide as the later ones alone do where those match, and as the earlier ones
// alone where they do not ("the last matching pattern decides").
// Input: one flag byte (bit 0: the path is a directory; the rest picks the line where the
// text is cut in two), then the path, a LF and the ignore file's text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "filesearch/Brix.GitIgnore.h"

namespace {

[[noreturn]] void Fail(std::string_view path, std::string_view first, std::string_view second) {
  std::fprintf(stderr, "ignore rules: the patterns together decide otherwise than apart\n  path:");
  for (const char c : path) std::fprintf(stderr, " %02X", static_cast<unsigned char>(c));
  std::fprintf(stderr, "\n  first part (%zu bytes), second part (%zu bytes)\n", first.size(), second.size());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool isDir = (data[0] & 1) != 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t lf = rest.find('\n');
  if (lf == std::string_view::npos) return 0;
  const std::string_view path = rest.substr(0, lf);
  const std::string_view text = rest.substr(lf + 1);
  // The cut: after the k-th line end, so that both parts keep whole lines.
  std::size_t cut = 0;
  for (unsigned k = data[0] >> 1; k > 0 && cut < text.size(); --k) {
    const std::size_t end = text.find('\n', cut);
    cut = end == std::string_view::npos ? text.size() : end + 1;
  }
  const std::string_view first = text.substr(0, cut);
  const std::string_view second = text.substr(cut);
  if (second.starts_with("\xEF\xBB\xBF")) return 0;  // a BOM counts only at the file's start

  const std::optional<bool> whole = Brix::TGitIgnoreList(text, "").Verdict(path, isDir);
  const std::optional<bool> later = Brix::TGitIgnoreList(second, "").Verdict(path, isDir);
  const std::optional<bool> earlier = Brix::TGitIgnoreList(first, "").Verdict(path, isDir);
  if (whole != (later ? later : earlier)) Fail(path, first, second);
  return 0;
}
