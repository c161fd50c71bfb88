// Fuzzes the wildcard mask matcher: any mask and name bytes. Besides never crashing or
// hanging, the matcher must agree with the plain recursive matcher below, written from the
// rules of filesearch/Brix.WildcardMask.h: the mask is malformed for both or for neither,
// and where it parses both give the same answer and the same length bounds.
// Input: one flag byte (bit 0: case-sensitive), then the mask, a NUL byte and the name;
// without a NUL the mask is matched against itself.
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "filesearch/Brix.WildcardMask.h"
#include "util/Brix.Unicode.h"

namespace {

enum class TRefKind { rkChar, rkSet, rkOne, rkRun };

// Kind decides which other fields count: Char for rkChar, Set and Negated for rkSet, none of them
// for rkOne and rkRun.
struct TRefElement {
  TRefKind Kind = TRefKind::rkChar;
  std::string Char;  // rkChar
  bool Negated = false;
  std::bitset<256> Set;
};

// Folds only the ASCII letters, so 'Q' becomes 'q' and every other byte stays as it is.
unsigned char SetMember(char c, bool caseSensitive) {
  const auto b = static_cast<unsigned char>(c);
  return !caseSensitive && b >= 'A' && b <= 'Z' ? static_cast<unsigned char>(b - 'A' + 'a') : b;
}

// Reads the set at mask[pos] == '['; nullopt when it is malformed.
std::optional<TRefElement> ParseSet(std::string_view mask, std::size_t& pos, bool caseSensitive) {
  // On success pos ends just past the closing ']', where ParseMask goes on reading.
  TRefElement set;
  set.Kind = TRefKind::rkSet;
  ++pos;
  if (pos < mask.size() && mask[pos] == '!') {
    set.Negated = true;
    ++pos;
  }
  // The last plain member, kept after a range: in "[a-c-e]" the second '-' starts from 'a' again
  // and adds a to e.
  std::optional<unsigned char> rangeStart;
  while (pos < mask.size()) {
    if (Brix::Utf8CharLength(mask, pos) != 1) return std::nullopt;
    const char c = mask[pos++];
    if (c == ']') {
      // "[]" and "[!]" have no member and are malformed.
      if (set.Set.none()) return std::nullopt;
      return set;
    }
    if (c != '-') {
      rangeStart = SetMember(c, caseSensitive);
      set.Set.set(*rangeStart);
      continue;
    }
    // A '-' needs a member before it, so "[-a]" is malformed. The character after it is taken as
    // the range end even when it is ']': "[a-]" is therefore never closed.
    if (!rangeStart || pos >= mask.size() || Brix::Utf8CharLength(mask, pos) != 1) return std::nullopt;
    const unsigned char rangeEnd = SetMember(mask[pos++], caseSensitive);
    // The counter is wider than a byte, so it can pass a rangeEnd of 255 and stop. A backward
    // range such as "[c-a]" adds nothing beyond the 'c' already set.
    for (unsigned b = *rangeStart; b <= rangeEnd; ++b) set.Set.set(b);
  }
  return std::nullopt;  // never closed
}

std::optional<std::vector<TRefElement>> ParseMask(std::string_view mask, bool caseSensitive) {
  std::vector<TRefElement> elements;
  for (std::size_t pos = 0; pos < mask.size();) {
    TRefElement e;
    if (mask[pos] == '*') {
      ++pos;
      // Neighbouring stars become one run: "a**b" gives three elements.
      if (!elements.empty() && elements.back().Kind == TRefKind::rkRun) continue;
      e.Kind = TRefKind::rkRun;
    } else if (mask[pos] == '?') {
      ++pos;
      e.Kind = TRefKind::rkOne;
    } else if (mask[pos] == '[') {
      auto set = ParseSet(mask, pos, caseSensitive);
      if (!set) return std::nullopt;
      e = *set;
    } else {
      // The length comes from the mask as written, because the lower-cased character may take a
      // different number of bytes.
      const std::size_t len = Brix::Utf8CharLength(mask, pos);
      e.Char =
          caseSensitive ? std::string(mask.substr(pos, len)) : std::string(Brix::LowerUtf8CharAt(mask, pos).View());
      pos += len;
    }
    elements.push_back(std::move(e));
  }
  return elements;
}

// The name as characters, lower-cased first unless case-sensitive.
std::vector<std::string> NameChars(std::string_view name, bool caseSensitive) {
  // The whole name is lowered before it is cut, so the lengths below belong to the lowered text.
  const std::string text = caseSensitive ? std::string(name) : Brix::LowerUtf8(name);
  std::vector<std::string> chars;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t len = Brix::Utf8CharLength(text, pos);
    chars.push_back(text.substr(pos, len));
    pos += len;
  }
  return chars;
}

// Whether elements[e..] match chars[c..]; each pair is worked out once.
class TRefMatcher {
public:
  // Both indexes may stand one past their last item, hence the two + 1; -1 marks a pair not yet
  // worked out. The vectors are held by reference and must outlive the matcher.
  TRefMatcher(const std::vector<TRefElement>& elements, const std::vector<std::string>& chars)
      : elements_(elements), chars_(chars), memo_((elements.size() + 1) * (chars.size() + 1), -1) {}

  // With 2 elements and 3 characters, Match(1, 2) uses cell 1 * 4 + 2 = 6 of 12. The reference
  // stays valid through the recursion because memo_ is never resized. Without the memo, a mask of
  // many stars could take exponential time.
  bool Match(std::size_t e, std::size_t c) {
    signed char& known = memo_[e * (chars_.size() + 1) + c];
    if (known < 0) known = Compute(e, c) ? 1 : 0;
    return known == 1;
  }

private:
  bool Compute(std::size_t e, std::size_t c) {
    if (e == elements_.size()) return c == chars_.size();
    const TRefElement& el = elements_[e];
    // A run either ends here, taking nothing more, or takes one character and stays. This comes
    // before the end-of-name check because a run may match nothing there.
    if (el.Kind == TRefKind::rkRun) return Match(e + 1, c) || (c < chars_.size() && Match(e, c + 1));
    if (c == chars_.size()) return false;
    const std::string& ch = chars_[c];
    switch (el.Kind) {
      case TRefKind::rkChar:
        if (ch != el.Char) return false;
        break;
      case TRefKind::rkSet:
        // A character of several bytes fails every set, a negated one included. For a single byte,
        // being a member must differ from Negated.
        if (ch.size() != 1 || el.Set.test(static_cast<unsigned char>(ch[0])) == el.Negated) return false;
        break;
      default:
        break;
    }
    return Match(e + 1, c + 1);
  }

  const std::vector<TRefElement>& elements_;
  const std::vector<std::string>& chars_;
  std::vector<signed char> memo_;
};

// Both texts are printed in hex since they may hold any bytes; the abort is what makes the fuzzer
// record the input.
[[noreturn]] void Fail(const char* what, std::string_view mask, std::string_view name, bool caseSensitive) {
  std::fprintf(stderr, "mask matcher: %s\n  mask (%zu bytes): ", what, mask.size());
  for (const char c : mask) std::fprintf(stderr, "%02X ", static_cast<unsigned char>(c));
  std::fprintf(stderr, "\n  name (%zu bytes): ", name.size());
  for (const char c : name) std::fprintf(stderr, "%02X ", static_cast<unsigned char>(c));
  std::fprintf(stderr, "\n  case-sensitive: %d\n", caseSensitive ? 1 : 0);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool caseSensitive = (data[0] & 1) != 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t nul = rest.find('\0');
  // Without a NUL, nul is npos and substr takes all of rest. Only the first NUL separates, so the
  // name may hold more of them.
  const std::string_view mask = rest.substr(0, nul);
  const std::string_view name = nul == std::string_view::npos ? mask : rest.substr(nul + 1);

  // Parsed first, so that the verdict is at hand whether the constructor below throws or returns.
  const auto reference = ParseMask(mask, caseSensitive);
  std::optional<Brix::TWildcardMask> parsed;
  try {
    parsed.emplace(mask, caseSensitive);
  } catch (const Brix::TMaskSetError& error) {
    if (reference) Fail("the matcher rejects a mask the rules accept", mask, name, caseSensitive);
    if (error.what() != "The char set in mask \"" + std::string(mask) + "\" is not valid!")
      Fail("the set error names the mask wrongly", mask, name, caseSensitive);
    return 0;
  }
  if (!reference) Fail("the matcher accepts a mask the rules reject", mask, name, caseSensitive);

  // Every element but a run takes exactly one character: "a?[xy]" has both bounds 3, and "a?[xy]*"
  // has minimum 3 and no upper bound.
  std::int32_t oneChar = 0;
  bool unbounded = false;
  for (const TRefElement& e : *reference) {
    if (e.Kind == TRefKind::rkRun) unbounded = true;
    else ++oneChar;
  }
  if (parsed->MinLength != oneChar || parsed->MaxLength != (unbounded ? Brix::TWildcardMask::Unbounded : oneChar))
    Fail("the length bounds differ", mask, name, caseSensitive);

  const std::vector<std::string> chars = NameChars(name, caseSensitive);
  TRefMatcher matcher(*reference, chars);
  if (parsed->Matches(name) != matcher.Match(0, 0)) Fail("the answers differ", mask, name, caseSensitive);
  return 0;
}
