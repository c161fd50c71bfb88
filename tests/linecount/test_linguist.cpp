// The language table against the reference list of languages (GitHub Linguist's
// languages.yml, read by tools/linguist_reference.py into a tab-separated list of facts):
// every extension, file name, interpreter and alias Linguist gives a language finds that
// language here, by the name alone or, for a key several languages share, by a row of its
// content rules that names the language; else the difference is listed with its reason in
// linguist-differences.txt.
// A listed difference that no longer occurs fails too, so the file stays true.
#include "linecount/Nolvex.Languages.h"

#include "linecount/Nolvex.ContentRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Nolvex;

struct TDifferences {
  std::map<std::string, std::string> Listed;  // "Language | kind key" -> the nolvex language ("-": none)
  std::set<std::string> Absent;               // languages listed as not in the table
  std::vector<std::string> Malformed;
};

std::vector<std::string> Split(const std::string& line, const std::string& separator) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t at; (at = line.find(separator, from)) != std::string::npos; from = at + separator.size())
    parts.push_back(line.substr(from, at - from));
  parts.push_back(line.substr(from));
  return parts;
}

// "LANGUAGE | absent | REASON" or "LANGUAGE | KIND KEY | NOLVEX LANGUAGE | REASON".
TDifferences ReadDifferences() {
  TDifferences differences;
  std::ifstream in(NOLVEX_LINGUIST_DIFFERENCES);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line.front() == '#') continue;
    const auto parts = Split(line, " | ");
    const bool absent = parts.size() == 3 && parts[1] == "absent";
    if ((!absent && parts.size() != 4) || parts.back().empty()) {
      differences.Malformed.push_back(line);
    } else if (absent) {
      differences.Absent.insert(parts[0]);
    } else {
      differences.Listed[parts[0] + " | " + parts[1]] = parts[2];
    }
  }
  return differences;
}

std::string Detect(const std::string& kind, const std::string& key) {
  std::optional<TLanguageId> id;
  if (kind == "extension") id = LanguageByFileName("probe" + key).Language;
  if (kind == "filename") id = LanguageByFileName(key).Language;
  if (kind == "interpreter") id = LanguageByFirstLine("#!/usr/bin/env " + key);
  if (kind == "alias") id = LanguageByFirstLine("-*- mode: " + key + " -*-");
  return id ? std::string(LanguageName(*id)) : "-";
}

// Whether a row of the key's content rules names language: the key is told apart by content.
bool ToldApartByContent(const std::string& kind, const std::string& key, const std::string& language) {
  const TContentRuleSet* rules = kind == "extension"  ? ContentRulesOfExtension(key.substr(1))
                                 : kind == "filename" ? ContentRulesOfFileName(key)
                                                      : nullptr;
  const auto id = FindLanguage(language);
  return rules != nullptr && id &&
         std::ranges::any_of(rules->Rows, [&](const TContentRow& row) { return row.Language == *id; });
}

class TLinguistReferenceTest : public testing::Test {
protected:
  void SetUp() override {
    std::ifstream in(NOLVEX_LINGUIST_KEYS);
    ASSERT_TRUE(in) << NOLVEX_LINGUIST_KEYS << " (written by the linguist_keys test)";
    for (std::string line; std::getline(in, line);) {
      const auto parts = Split(line, "\t");
      if (parts.size() == 2 && parts[0] == "absent") {
        if (const char* require = std::getenv("NOLVEX_REQUIRE_LINGUIST"); require && std::string(require) == "1")
          FAIL() << parts[1];
        GTEST_SKIP() << parts[1];
      }
      ASSERT_EQ(parts.size(), 3u) << line;
      if (parts[1] == "type") {
        types_[parts[0]] = parts[2];
      } else {
        facts_.push_back({parts[0], parts[1] + " " + parts[2], parts[1], parts[2]});
      }
    }
    ASSERT_GT(types_.size(), 100u) << "the reference list looks cut short";
    differences_ = ReadDifferences();
  }

  struct TFact {
    std::string Language, What, Kind, Key;
  };
  std::map<std::string, std::string> types_;
  std::vector<TFact> facts_;
  TDifferences differences_;
};

TEST_F(TLinguistReferenceTest, EveryFactFindsItsLanguageOrIsAListedDifference) {
  EXPECT_TRUE(differences_.Malformed.empty()) << "malformed lines, the first: " << differences_.Malformed.front();
  std::string unlisted;
  for (const auto& [language, type] : types_) {
    if (!FindLanguage(language) && !differences_.Absent.contains(language))
      unlisted += language + " | absent | (" + type + ": why)\n";
  }
  for (const TFact& fact : facts_) {
    if (!FindLanguage(fact.Language)) continue;
    const std::string found = Detect(fact.Kind, fact.Key);
    if (found == fact.Language || ToldApartByContent(fact.Kind, fact.Key, fact.Language)) continue;
    const auto listed = differences_.Listed.find(fact.Language + " | " + fact.What);
    if (listed == differences_.Listed.end() || listed->second != found)
      unlisted += fact.Language + " | " + fact.What + " | " + found + " | (why)\n";
  }
  EXPECT_EQ(unlisted, "") << "differences that linguist-differences.txt does not list (or lists with "
                             "another language):\n";
}

TEST_F(TLinguistReferenceTest, EveryListedDifferenceStillOccurs) {
  std::set<std::string> occurring;
  for (const TFact& fact : facts_)
    if (FindLanguage(fact.Language) && Detect(fact.Kind, fact.Key) != fact.Language &&
        !ToldApartByContent(fact.Kind, fact.Key, fact.Language))
      occurring.insert(fact.Language + " | " + fact.What);
  std::string stale;
  for (const auto& language : differences_.Absent) {
    if (!types_.contains(language)) stale += language + ": not a language of the reference list\n";
    if (FindLanguage(language)) stale += language + ": listed as absent, but the table has it\n";
  }
  for (const auto& [what, found] : differences_.Listed)
    if (!occurring.contains(what)) stale += what + ": listed, but nolvex now agrees\n";
  EXPECT_EQ(stale, "") << "linguist-differences.txt lists what no longer differs:\n";
}

}  // namespace
