// Tests of filesearch/Brix.WildcardMask: parsing, matching, set errors, and a check
// against a direct (exponential) reading of the matching rules on random inputs.
#include "filesearch/Brix.WildcardMask.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Brix::MatchesWildcardMask;
using Brix::TMaskElementKind;
using Brix::TMaskSetError;
using Brix::TWildcardMask;

struct TMaskCase {
  const char* Mask;
  const char* Name;
  bool Expected;
};

const TMaskCase CaseInsensitiveCases[] = {
    {"*.TXT", "readme.txt", true},
    {"*.TXT", "README.Txt", true},
    {"*.txt", "a.txt.bak", false},
    {"data??.csv", "data01.csv", true},
    {"data??.csv", "data1.csv", false},  // ? is exactly one character
    {"data??.csv", "data001.csv", false},
    {"*", "", true},
    {"*", ".hidden", true},
    {"?*", "", false},
    {"?*", "a", true},
    {"", "", true},
    {"", "a", false},
    {"a", "", false},
    {"*.*", "noext", false},
    {"*.*", "a.b", true},
    {"*.", "a.", true},
    {"*.", "a.b", false},
    {"a*", "a", true},
    {"a*", "a.b", true},
    {"a*", "ba", false},
    {"**a", "ba", true},  // a run of stars is one star
    {"**a", "b", false},
    {"a**", "a", true},
    {"*a*", "bab", true},
    {"*ab*ab", "abxab", true},
    {"*ab*ab", "abab", true},
    {"*ab*ab", "aba", false},
    {"*?", "", false},
    {"*?*?", "a", false},
    {"*?*?", "ab", true},
    {"report]1", "report]1", true},  // "]" and "!" and "-" are literal outside sets
    {"!a-b", "!A-B", true},
    {"[ab]*", "alpha", true},
    {"[ab]*", "Beta", true},
    {"[ab]*", "gamma", false},
    {"[!ab]*", "gamma", true},
    {"[!ab]*", "Alpha", false},
    {"[!!]x", "!x", false},
    {"[!!]x", "ax", true},
    {"[a!]", "!", true},  // "!" later in a set is a member
    {"[a-c]x", "bx", true},
    {"[a-c]x", "Cx", true},
    {"[a-c]x", "dx", false},
    {"[c-a]x", "cx", true},  // reversed range: only its start
    {"[c-a]x", "bx", false},
    {"[c-a]x", "ax", false},
    {"[a-c-e]", "d", true},  // the second range starts at "a" again
    {"[a-c-e]", "a", true},
    {"[a-c-e]", "f", false},
    {"[a-c-e]", "-", false},
    {"[a--]", "a", true},  // "-" as a range end below the start
    {"[a--]", "-", false},
    {"[[]", "[", true},
    {"[[]", "]", false},
    {"[a]]", "a]", true},
    {"[A-Z]", "q", true},
    {"[A-z]", "_", false},  // folded to a-z before the range is filled
    {"[Z-a]", "z", true},   // "z" to "a" adds nothing
    {"[Z-a]", "a", false},
    {"[Z-a]", "_", false},
    {"?", "\xC3\xA9", true},  // a multi-byte character is one character
    {"??", "\xC3\xA9", false},
    {"?", "ab", false},
    {"\xC3\xA9?",
     "\xC3\xA9"
     "a",
     true},  // "é?" ~ "éa"
    {"\xC3\xA9?",
     "\xC3\x89"
     "a",
     true},  // "é?" ~ "Éa"
    {"\xC3\x89?",
     "\xC3\xA9"
     "A",
     true},  // "É?" ~ "éA"
    {"\xC3\xA9?", "ea", false},
    {"*\xC3\xA9", "caf\xC3\x89", true},
    {"[e]", "\xC3\xA9", false},  // a multi-byte character never matches a set
    {"[!e]", "\xC3\xA9", false},
    {"[!e]?",
     "\xC3\xA9"
     "a",
     false},
    {"\xCE\xA3*", "\xCF\x83\xCE\xBF\xCF\x86", true},  // "Σ*" ~ "σοφ"
    {"\xC7\x84", "\xC7\x85", true},                   // Ǆ ~ ǅ (both lower to ǆ)
    {"k", "\xE2\x84\xAA", true},                      // KELVIN SIGN lowers to "k"
    {"[k]", "\xE2\x84\xAA", true},                    // ... which is then one byte
    {"\xE2\x84\xAA", "K", true},
    {"\xC4\xB0", "I", true},   // U+0130 lowers to "i"
    {"\xC1\x81", "a", false},  // an overlong "A" is no letter
    {"\xC1\x81", "\xC1\x81", true},
    {"\xFF", "\xFF", true},  // stray bytes are characters of their own
    {"?", "\xFF", true},
    {"[\xFF]", "\xFF", true},
    {"[\x80-\xFF]", "\xC3", true},  // a lone lead byte is a one-byte character
    {"[\x80-\xFF]", "\xC3\xA9", false},
    {"??",
     "\xC3"
     "A",
     true},
    {"??", "\xE2\x82", true},  // truncated 3-byte form: two characters
    {"?", "\xE2\x82\xAC", true},
    {"a?c",
     "a\xF0\x9F\x98\x80"
     "C",
     true},
};

const TMaskCase CaseSensitiveCases[] = {
    {"*.TXT", "readme.txt", false},
    {"*.TXT", "README.TXT", true},
    {"[a-c]x", "Bx", false},
    {"[a-c]x", "bx", true},
    {"[A-C]x", "bx", false},
    {"[Z-a]", "_", true},  // unfolded: Z [ \ ] ^ _ ` a
    {"[Z-a]", "z", false},
    {"[!a]", "A", true},
    {"\xC3\x89?",
     "\xC3\xA9"
     "a",
     false},
    {"\xC3\x89?",
     "\xC3\x89"
     "a",
     true},
    {"k", "\xE2\x84\xAA", false},
};

void CheckCases(const TMaskCase* begin, const TMaskCase* end, bool caseSensitive) {
  for (const TMaskCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(std::string("mask '") + c->Mask + "' name '" + c->Name + "'");
    EXPECT_EQ(MatchesWildcardMask(c->Name, c->Mask, caseSensitive), c->Expected);
  }
}

TEST(TWildcardMaskTest, MatchesCaseInsensitive) {
  CheckCases(std::begin(CaseInsensitiveCases), std::end(CaseInsensitiveCases), false);
}

TEST(TWildcardMaskTest, MatchesCaseSensitive) {
  CheckCases(std::begin(CaseSensitiveCases), std::end(CaseSensitiveCases), true);
}

TEST(TWildcardMaskTest, MalformedSetsThrowWithTheMask) {
  const char* const masks[] = {
      "[",    "[!",   "abc[",  "report[1", "[ab",  "[]",         "[!]",          "[]]",          "[!]]",
      "*[]*", "[-a]", "[!-a]", "[a-",      "[a-]", "[\xC3\xA9]", "[a-\xC3\xA9]", "[\xC3\xA9-z]", "[a\xE2\x82\xAC]",
  };
  for (const char* mask : masks) {
    SCOPED_TRACE(mask);
    try {
      MatchesWildcardMask("a", mask, false);
      ADD_FAILURE() << "no error";
    } catch (const TMaskSetError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("The char set in mask \"") + mask + "\" is not valid!");
    }
    EXPECT_THROW(TWildcardMask(mask, true), TMaskSetError);
    EXPECT_THROW(MatchesWildcardMask("", mask, false), TMaskSetError);  // even with nothing to match
  }
}

TEST(TWildcardMaskTest, ParsesIntoElements) {
  const TWildcardMask mask("a*?**[!B-c]\xC3\x89", false);
  ASSERT_EQ(mask.Elements.size(), 6u);
  const TMaskElementKind kinds[] = {TMaskElementKind::mekChar,    TMaskElementKind::mekAnyText,
                                    TMaskElementKind::mekAnyChar, TMaskElementKind::mekAnyText,
                                    TMaskElementKind::mekCharSet, TMaskElementKind::mekChar};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(mask.Elements[i].Kind, kinds[i]) << i;
  EXPECT_EQ(mask.Elements[0].CharValue, "a");
  EXPECT_EQ(mask.Elements[5].CharValue, "\xC3\xA9");  // lower-cased once, at parse time
  const auto& set = mask.Elements[4];
  EXPECT_TRUE(set.Negated);
  EXPECT_EQ(set.CharSet.count(), 2u);
  EXPECT_TRUE(set.CharSet.test('b') && set.CharSet.test('c'));
  EXPECT_EQ(mask.MinLength, 4);
  EXPECT_EQ(mask.MaxLength, TWildcardMask::Unbounded);
  EXPECT_EQ(mask.MaskText, "a*?**[!B-c]\xC3\x89");

  const TWildcardMask exact("[A-C]\xC3\x89", true);
  EXPECT_EQ(exact.MinLength, 2);
  EXPECT_EQ(exact.MaxLength, 2);
  EXPECT_EQ(exact.Elements[0].CharSet.count(), 3u);
  EXPECT_TRUE(exact.Elements[0].CharSet.test('A'));
  EXPECT_EQ(exact.Elements[1].CharValue, "\xC3\x89");

  const TWildcardMask empty("", false);
  EXPECT_TRUE(empty.Elements.empty());
  EXPECT_EQ(empty.MinLength, 0);
  EXPECT_EQ(empty.MaxLength, 0);
}

TEST(TWildcardMaskTest, ManyStarsDoNotBacktrackExponentially) {
  const std::string as(200, 'a');
  EXPECT_FALSE(MatchesWildcardMask(as, "*a*a*a*a*a*b", false));
  EXPECT_TRUE(MatchesWildcardMask(as + "b", "*a*a*a*a*a*b", false));
  EXPECT_FALSE(MatchesWildcardMask(as, "*a*a*a*a*a*a*a*a*a*a*a*a*?b", false));
  const std::string stars = [] {
    std::string s;
    for (int i = 0; i < 100; ++i) s += "*a";
    return s + "*";
  }();
  EXPECT_TRUE(MatchesWildcardMask(as, stars, false));
  EXPECT_FALSE(MatchesWildcardMask(std::string(99, 'a'), stars, false));
}

// The matching rules read literally: each "*" tries every run, shortest first.
// Works on the characters of already lower-cased ASCII or two-byte texts.
bool ReferenceMatch(const std::vector<std::string>& mask, std::size_t m, const std::vector<std::string>& name,
                    std::size_t n) {
  if (m == mask.size()) return n == name.size();
  const std::string& e = mask[m];
  if (e == "*") {
    for (std::size_t k = n; k <= name.size(); ++k) {
      if (ReferenceMatch(mask, m + 1, name, k)) return true;
    }
    return false;
  }
  if (n == name.size()) return false;
  const std::string& c = name[n];
  bool ok = false;
  if (e == "?") ok = true;
  else if (e == "[ab]") ok = c == "a" || c == "b";
  else if (e == "[!a]") ok = c.size() == 1 && c != "a";
  else ok = e == c;
  return ok && ReferenceMatch(mask, m + 1, name, n + 1);
}

TEST(TWildcardMaskTest, AgreesWithTheLiteralRulesOnRandomInputs) {
  const std::vector<std::string> maskTokens = {"a", "b", "\xC3\xA9", "?", "*", "[ab]", "[!a]"};
  const std::vector<std::string> nameChars = {"a", "b", "\xC3\xA9", "c"};
  std::mt19937 rng(12345);
  for (int round = 0; round < 20000; ++round) {
    std::vector<std::string> mask, name;
    std::string maskText, nameText;
    const int maskLen = int(rng() % 7), nameLen = int(rng() % 9);
    for (int i = 0; i < maskLen; ++i) {
      const std::string& t = maskTokens[rng() % maskTokens.size()];
      maskText += t;
      if (!(t == "*" && !mask.empty() && mask.back() == "*")) mask.push_back(t);
    }
    for (int i = 0; i < nameLen; ++i) {
      name.push_back(nameChars[rng() % nameChars.size()]);
      nameText += name.back();
    }
    const bool expected = ReferenceMatch(mask, 0, name, 0);
    ASSERT_EQ(TWildcardMask(maskText, true).Matches(nameText), expected) << maskText << " vs " << nameText;
  }
}

}  // namespace
