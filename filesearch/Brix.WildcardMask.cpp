// filesearch/Brix.WildcardMask.cpp: parsing a mask into elements and matching names.
#include "filesearch/Brix.WildcardMask.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "util/Brix.Strings.h"
#include "util/Brix.Unicode.h"

namespace Brix {

namespace {

// Inside a set only A-Z are folded, whatever the case mapping of other bytes.
unsigned char SetByte(std::string_view mask, std::size_t pos, bool caseSensitive) {
  const auto b = static_cast<unsigned char>(mask[pos]);
  return caseSensitive ? b : AsciiLower(b);
}

// Reads the set whose "[" is at pos into element; returns the position after its "]".
std::size_t ParseCharSet(std::string_view mask, std::size_t pos, bool caseSensitive, TMaskElement& element) {
  element.Kind = TMaskElementKind::mekCharSet;
  ++pos;
  if (pos < mask.size() && mask[pos] == '!') {
    element.Negated = true;
    ++pos;
  }
  unsigned char rangeStart = '-';  // "-" means: no range start yet
  while (pos < mask.size()) {
    if (Utf8CharLength(mask, pos) > 1) throw TMaskSetError(mask);
    if (mask[pos] == ']') {
      if (element.CharSet.none()) throw TMaskSetError(mask);
      return pos + 1;
    }
    if (mask[pos] == '-') {
      ++pos;
      if (rangeStart == '-' || pos >= mask.size() || Utf8CharLength(mask, pos) > 1) throw TMaskSetError(mask);
      // A reversed range adds nothing; the start stays for a following "-".
      const unsigned char rangeEnd = SetByte(mask, pos, caseSensitive);
      for (unsigned b = rangeStart; b <= rangeEnd; ++b) element.CharSet.set(b);
    } else {
      rangeStart = SetByte(mask, pos, caseSensitive);
      element.CharSet.set(rangeStart);
    }
    ++pos;
  }
  throw TMaskSetError(mask);  // never closed
}

// The name's multi-byte or stray character at pos as the elements compare it.
TLowerChar NameCharAt(std::string_view name, std::size_t pos, bool caseSensitive) {
  if (!caseSensitive) return LowerUtf8CharAt(name, pos);
  TLowerChar c;
  c.Size = c.Length = static_cast<std::uint8_t>(Utf8CharLength(name, pos));
  std::memcpy(c.Bytes, name.data() + pos, c.Size);
  return c;
}

// An ASCII character (already folded when the mask is case-insensitive).
bool ElementMatchesAscii(const TMaskElement& element, unsigned char b) {
  switch (element.Kind) {
    case TMaskElementKind::mekChar:
      return element.CharValue.size() == 1 && static_cast<unsigned char>(element.CharValue[0]) == b;
    case TMaskElementKind::mekCharSet:
      return element.CharSet.test(b) != element.Negated;
    default:
      return true;
  }
}

bool ElementMatches(const TMaskElement& element, const TLowerChar& c) {
  switch (element.Kind) {
    case TMaskElementKind::mekChar:
      return c.View() == element.CharValue;
    case TMaskElementKind::mekCharSet:
      return c.Size == 1 && element.CharSet.test(static_cast<unsigned char>(c.Bytes[0])) != element.Negated;
    default:
      return true;
  }
}

// Bytes of the character at pos, without a call for ASCII.
std::size_t CharLength(std::string_view name, std::size_t pos) {
  return static_cast<unsigned char>(name[pos]) < 0x80 ? 1 : Utf8CharLength(name, pos);
}

}  // namespace

TMaskSetError::TMaskSetError(std::string_view maskText)
    : TError("The char set in mask \"" + std::string(maskText) + "\" is not valid!") {}

TWildcardMask::TWildcardMask(std::string_view maskText, bool caseSensitive)
    : CaseSensitive(caseSensitive), MaskText(maskText) {
  std::int64_t oneCharElements = 0;
  bool afterStar = false;  // a run of stars is one star
  for (std::size_t pos = 0; pos < maskText.size();) {
    const char ch = maskText[pos];
    if (ch == '*') {
      if (!afterStar) Elements.push_back({TMaskElementKind::mekAnyText, {}, false, {}});
      afterStar = true;
      ++pos;
      continue;
    }
    TMaskElement element;
    if (ch == '?') {
      element.Kind = TMaskElementKind::mekAnyChar;
      ++pos;
    } else if (ch == '[') {
      pos = ParseCharSet(maskText, pos, caseSensitive, element);
    } else {
      const std::size_t len = Utf8CharLength(maskText, pos);
      element.CharValue =
          caseSensitive ? std::string(maskText.substr(pos, len)) : std::string(LowerUtf8CharAt(maskText, pos).View());
      pos += len;
    }
    Elements.push_back(std::move(element));
    afterStar = false;
    ++oneCharElements;
  }
  MinLength = static_cast<std::int32_t>(std::min<std::int64_t>(oneCharElements, Unbounded));
  MaxLength = Elements.size() > static_cast<std::size_t>(oneCharElements) ? Unbounded : MinLength;
}

bool TWildcardMask::Matches(std::string_view fileName) const {
  // A name has at most as many characters as bytes.
  if (fileName.size() < static_cast<std::size_t>(MinLength)) return false;

  // Every element but "*" consumes exactly one character, so when a later element fails
  // it suffices to let the most recent "*" take one more character and go on from there:
  // an earlier "*" could not produce a match the latest one misses.
  constexpr std::size_t noStar = static_cast<std::size_t>(-1);
  std::size_t element = 0, pos = 0;
  std::size_t starElement = noStar, starPos = 0;
  for (;;) {
    if (element < Elements.size()) {
      const TMaskElement& e = Elements[element];
      if (e.Kind == TMaskElementKind::mekAnyText) {
        if (element + 1 == Elements.size()) return true;
        starElement = element++;
        starPos = pos;
        continue;
      }
      if (pos < fileName.size()) {
        // ASCII is compared as a byte; only other characters are decoded and lowered.
        const auto b = static_cast<unsigned char>(fileName[pos]);
        if (b < 0x80) {
          if (ElementMatchesAscii(e, CaseSensitive ? b : AsciiLower(b))) {
            ++element;
            ++pos;
            continue;
          }
        } else if (const TLowerChar c = NameCharAt(fileName, pos, CaseSensitive); ElementMatches(e, c)) {
          ++element;
          pos += c.Length;
          continue;
        }
      }
    } else if (pos == fileName.size()) {
      return true;
    }
    if (starElement == noStar || starPos == fileName.size()) return false;
    starPos += CharLength(fileName, starPos);
    pos = starPos;
    element = starElement + 1;
  }
}

bool MatchesWildcardMask(std::string_view fileName, std::string_view maskText, bool caseSensitive) {
  return TWildcardMask(maskText, caseSensitive).Matches(fileName);
}

}  // namespace Brix
