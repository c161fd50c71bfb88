/*
 * Builds the options part of a help text. OptionsUsageStr goes over the options three times: it
 * counts which name forms exist, measures the widest listed names, then lays out one entry per
 * listed option in the chosen usage format. The two column formats pad the names to the measured
 * width, capped by namesWidth, and pass the whole line to WrapToWidth, so that continuation lines
 * start under the description. The measuring and printing passes share ShortForm and LongForm, so
 * a change to how a name is spelled moves the columns with it.
 */
#include "cmdline/Brix.CmdLineUsage.h"

#include <algorithm>
#include <vector>

#include "cmdline/Brix.CmdLineParser.h"
#include "util/Brix.Strings.h"

namespace Brix {

bool IsWrapBreakChar(char c) { return WrapBreakChars.find(c) != std::string_view::npos; }

std::string PadRightTo(std::string_view text, std::size_t width, char fill) {
  std::string result(text);
  if (result.size() < width) result.append(width - result.size(), fill);
  return result;
}

std::int64_t FindWrapPosition(std::string_view text, std::int64_t limit) {
  // A limit beyond the end of text counts as no position, and WrapToWidth relies on that: its
  // fallback then takes the whole remainder, which is shorter than the limit.
  if (text.empty() || limit < 1 || limit > static_cast<std::int64_t>(text.size())) return -1;
  for (std::int64_t p = limit; p >= 1; --p) {
    if (IsWrapBreakChar(text[static_cast<std::size_t>(p - 1)])) return p;
  }
  return -1;
}

std::string WrapToWidth(std::string_view text, std::size_t maxLen, std::size_t indent) {
  if (text.size() <= indent || maxLen == 0) return std::string(text);
  // Consumes text from the front. substr clamps count to what is left, so callers may ask for more
  // than remains; remove_prefix does not clamp, hence it gets the size of the piece and not count.
  const auto takeFront = [&text](std::int64_t count) {
    const std::string_view piece = text.substr(0, static_cast<std::size_t>(count));
    text.remove_prefix(piece.size());
    return piece;
  };
  // Signed, because indent may exceed maxLen: the continuation limit below then turns negative,
  // FindWrapPosition answers -1 and the fallback applies, where an unsigned subtraction would wrap
  // to a huge number.
  const auto maxLenPos = static_cast<std::int64_t>(maxLen);
  std::string result;
  // For ("aaaa bbbb cccc", 10, 2) the tenth character is a space, so p is 10 and "cccc" remains;
  // its 4 characters are below the continuation limit of 8, so the loop takes them whole.
  std::int64_t p = FindWrapPosition(text, maxLenPos);
  result += takeFront(p < 0 ? maxLenPos : p);
  result += ENDL;
  // Continuation lines fall back to maxLen, not maxLen - indent: an unbreakable run
  // longer than the room left is cut after maxLen characters, and that line is wider.
  const std::int64_t continuationLimit = maxLenPos - static_cast<std::int64_t>(indent);
  // Ends because each pass removes at least one character: p is 1 or more when found, and maxLen
  // is not 0 here.
  while (!text.empty()) {
    p = FindWrapPosition(text, continuationLimit);
    result.append(indent, ' ');
    // Trimming removes leading spaces of the piece, which would otherwise push this line to the
    // right of the hanging indent.
    result += Trim(takeFront(p < 0 ? maxLenPos : p));
    result += ENDL;
  }
  return std::string(TrimRight(result));
}

namespace {

constexpr std::string_view UsageShortPrefix = "-";  // also where "/" is a prefix

bool HasBothForms(const TClpOption& option) { return !option.ShortName.empty() && !option.LongName.empty(); }

std::string_view ValueNameOf(const TClpOption& option) {
  return option.ValueName.empty() ? DefaultValueName : std::string_view(option.ValueName);
}

// "-n", with the value placeholder only for a short-only option and only when asked:
// the measuring pass leaves it out as soon as any option has a long name.
std::string ShortForm(const TClpOption& option, bool withPlaceholder) {
  if (option.ShortName.empty()) return {};
  std::string form = std::string(UsageShortPrefix) + option.ShortName;
  if (withPlaceholder && option.LongName.empty()) {
    if (option.ValueKind == TClpValueKind::cvkRequired) {
      form += " ";
      form += ValueNameOf(option);
    } else if (option.ValueKind == TClpValueKind::cvkOptional) {
      form += " [";
      form += ValueNameOf(option);
      form += "]";
    }
  }
  return form;
}

// "--name", "--name=VN" or "--name=[VN]".
std::string LongForm(const TClpOption& option) {
  if (option.LongName.empty()) return {};
  std::string form = std::string(LongOptionPrefix) + option.LongName;
  if (option.ValueKind == TClpValueKind::cvkRequired) {
    form += ValueSeparator;
    form += ValueNameOf(option);
  } else if (option.ValueKind == TClpValueKind::cvkOptional) {
    form += ValueSeparator;
    form += "[";
    form += ValueNameOf(option);
    form += "]";
  }
  return form;
}

// The widths cover listed options only. The counts must be complete before measuring starts,
// because LongCount decides whether ShortForm includes the placeholder.
struct TUsageMeasures {
  std::size_t MaxShort = 0;
  std::size_t MaxLong = 0;
  std::size_t MaxNames = 0;
  std::size_t ShortCount = 0;  // over every option, hidden and other categories included
  std::size_t LongCount = 0;
};

}  // namespace

std::string TBrixCmdLineParser::OptionsUsageStr(std::string_view prefix, std::string_view category,
                                                std::int32_t maxLineLen, std::string_view separator,
                                                std::int32_t namesWidth, bool includeHidden) const {
  if (options_.empty()) return {};
  // A names column as wide as the line leaves no room for descriptions, so both values are
  // replaced together: 40 and 40 become 90 and 30. Two zeros also end up here, so a maxLineLen of
  // 0 switches wrapping off only together with a negative namesWidth.
  if (namesWidth >= maxLineLen) {
    maxLineLen = 90;
    namesWidth = 30;
  }
  // Negative widths mean nothing here; as 0 they switch padding and wrapping off.
  const auto lineLen = static_cast<std::size_t>(std::max(maxLineLen, 0));
  const auto namesCap = static_cast<std::size_t>(std::max(namesWidth, 0));
  const auto isListed = [category, includeHidden](const TClpOption& option) {
    return (includeHidden || !option.Hidden) && (category.empty() || option.Category == category);
  };

  TUsageMeasures m;
  for (const TClpOption& option : options_) {
    if (!option.ShortName.empty()) ++m.ShortCount;
    if (!option.LongName.empty()) ++m.LongCount;
  }
  for (const TClpOption& option : options_) {
    if (!isListed(option)) continue;
    const std::size_t shortLen = ShortForm(option, m.LongCount == 0).size();
    const std::size_t longLen = LongForm(option).size();
    m.MaxShort = std::max(m.MaxShort, shortLen);
    m.MaxLong = std::max(m.MaxLong, longLen);
    // The 2 is the length of the ", " printed between the two forms: "-h" and "--help" give 2 + 6
    // + 2 = 10.
    m.MaxNames = std::max(m.MaxNames, shortLen + longLen + (HasBothForms(option) ? 2 : 0));
  }

  std::string result;
  for (const TClpOption& option : options_) {
    if (!isListed(option)) continue;
    const std::string shortForm = ShortForm(option, true);
    const std::string longForm = LongForm(option);
    const std::string_view comma = HasBothForms(option) ? ", " : "";
    std::string line;
    switch (usageFormat_) {
      case TClpUsageFormat::cufSimple:
        line = std::string(prefix) + shortForm + std::string(comma) + longForm + std::string(separator) +
               option.Description;
        break;
      case TClpUsageFormat::cufTwoColumns: {
        // With a prefix of 2 and names of 10 the column is 12 wide, unless namesWidth is smaller.
        // Names longer than the cap are not cut; their description just starts further right,
        // while continuation lines keep the common indent.
        const std::size_t width = std::min(prefix.size() + m.MaxNames, namesCap);
        line = PadRightTo(std::string(prefix) + shortForm + std::string(comma) + longForm, width, ' ');
        line += separator;
        line += option.Description;
        line = WrapToWidth(line, lineLen, width + separator.size());
        break;
      }
      case TClpUsageFormat::cufThreeColumns: {
        // The extra 2 leaves room for the ", " after the widest short form: prefix 2 and MaxShort
        // 2 put the long names at column 6. Without any short option there is no gap.
        const std::size_t longColumn = prefix.size() + m.MaxShort + (m.ShortCount > 0 ? 2 : 0);
        line = prefix;
        if (!shortForm.empty()) {
          line = PadRightTo(line + shortForm + std::string(comma), prefix.size() + m.MaxShort, ' ');
        }
        if (!longForm.empty()) {
          // A long-only option starts in the long column; the prefix is part of the indent.
          line = shortForm.empty() ? std::string(longColumn, ' ') : PadRightTo(line, longColumn, ' ');
          line += longForm;
        }
        const std::size_t width =
            std::min(prefix.size() + m.MaxShort + m.MaxLong + (m.LongCount > 0 ? 2 : 0), namesCap);
        line = PadRightTo(line, width, ' ');
        line += separator;
        line += option.Description;
        line = WrapToWidth(line, lineLen, width + separator.size());
        break;
      }
    }
    result += line;
    result += ENDL;
  }
  // Each entry ends in ENDL; the trim removes the last one, so the caller decides what follows the
  // text.
  return std::string(TrimRight(result));
}

}  // namespace Brix
