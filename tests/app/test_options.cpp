// The option table: what a command line leaves in TAppParams, and the documentation of
// every option it holds (the man page's option list and README's option tables), so that
// an option added, renamed or removed without its documentation fails here.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/Nolvex.App.h"
#include "app/Nolvex.Options.h"

namespace {

using Nolvex::TAppParams;

// The registered names as the documentation writes them ("--name", "-n"), or the name a
// documented option word starts with ("--format=text\|json" -> "--format"; "--" -> "").
using TNameSet = std::set<std::string>;

std::string OptionName(std::string_view word) {
  const bool isLong = word.starts_with("--");
  if (!isLong && !word.starts_with("-")) return {};
  const std::string_view rest = word.substr(isLong ? 2 : 1);
  const std::string_view name = rest.substr(0, rest.find_first_of("=[|\\ "));
  if (name.empty()) return {};
  return std::string(isLong ? "--" : "-") + std::string(name);
}

TNameSet RegisteredNames() {
  Nolvex::TApp app{Brix::TArgv{}};
  app.Init();
  app.RegisterOptions();
  TNameSet names;
  for (const Brix::TClpOption& option : app.CmdLineParser->Options()) {
    if (!option.ShortName.empty()) names.insert("-" + option.ShortName);
    if (!option.LongName.empty()) names.insert("--" + option.LongName);
  }
  return names;
}

std::string ReadSource(const std::string& relativePath) {
  std::ifstream in(std::string(NOLVEX_SOURCE_DIR) + "/" + relativePath, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The options of the man page's OPTIONS section: the heading line after each ".TP".
TNameSet ManPageNames(const std::string& page) {
  TNameSet names;
  std::istringstream lines(page);
  std::string line;
  bool inOptions = false;
  bool heading = false;
  while (std::getline(lines, line)) {
    if (line.starts_with(".SH")) inOptions = line == ".SH OPTIONS";
    if (!inOptions) continue;
    if (heading) {
      // Roman escapes off, "\-" is a plain "-"; words are split at blanks, quotes and commas.
      const std::string plain =
          std::regex_replace(std::regex_replace(line, std::regex(R"(\\f[RIBP])"), ""), std::regex(R"(\\-)"), "-");
      std::istringstream words(std::regex_replace(plain, std::regex(R"([",])"), " "));
      for (std::string word; words >> word;) {
        if (std::string name = OptionName(word); !name.empty()) names.insert(name);
      }
    }
    heading = line == ".TP";
  }
  return names;
}

// The code spans of the first cell of every row of README's "| Option | Meaning |" tables.
TNameSet ReadmeNames(const std::string& readme) {
  TNameSet names;
  std::istringstream lines(readme);
  std::string line;
  bool inTable = false;
  while (std::getline(lines, line)) {
    if (line == "| Option | Meaning |") {
      inTable = true;
      continue;
    }
    if (!line.starts_with("|")) inTable = false;
    if (!inTable || line.starts_with("|---")) continue;
    std::size_t end = 1;  // the cell ends at the first "|" that is not escaped
    while (end < line.size() && (line[end] != '|' || line[end - 1] == '\\')) ++end;
    const std::string cell = line.substr(1, end - 1);
    static const std::regex CodeSpan("`([^`]*)`");
    for (std::sregex_iterator it(cell.begin(), cell.end(), CodeSpan), last; it != last; ++it) {
      if (std::string name = OptionName((*it)[1].str()); !name.empty()) names.insert(name);
    }
  }
  return names;
}

std::string Missing(const TNameSet& from, const TNameSet& in) {
  std::string names;
  for (const std::string& name : from) {
    if (!in.contains(name)) names += " " + name;
  }
  return names;
}

TEST(TOptionsTest, ManPageAndReadmeDocumentExactlyTheRegisteredOptions) {
  const TNameSet registered = RegisteredNames();
  ASSERT_TRUE(registered.contains("--help-all"));
  const std::pair<const char*, TNameSet> documents[] = {
      {"docs/nolvex.1", ManPageNames(ReadSource("docs/nolvex.1"))},
      {"README.md", ReadmeNames(ReadSource("README.md"))},
  };
  for (const auto& [document, documented] : documents) {
    SCOPED_TRACE(document);
    EXPECT_EQ(Missing(registered, documented), "") << "registered, not documented";
    EXPECT_EQ(Missing(documented, registered), "") << "documented, not registered";
  }
}

TEST(TOptionsTest, TheDocumentationReadersFindOptionsInTheirForms) {
  const std::string page =
      ".SH OPTIONS\n.TP\n.BR \\-r \", \" \\-\\-recurse\\-depth=\\fR[\\fIX\\fR]\ntext --no\n"
      ".TP\n.BI \\-\\-exclude= MASK\n.TP\n.B \\-\\-\n.SH EXAMPLES\n.TP\n.B \\-\\-later\n";
  EXPECT_EQ(ManPageNames(page), (TNameSet{"-r", "--recurse-depth", "--exclude"}));
  const std::string readme =
      "| Option | Meaning |\n|---|---|\n| `--format=a\\|b`, `-?` | not `--this` |\n"
      "| `--` | marker |\n\n| `--after` | no table |\n";
  EXPECT_EQ(ReadmeNames(readme), (TNameSet{"--format", "-?"}));
}

// The rules every extension option keeps: hidden from the help screen, under a heading of
// --help-all, no optional value; a list of allowed values is for a required value, its
// notes one per value.
TEST(TOptionsTest, ExtensionRowsKeepTheExtensionRules) {
  for (const Nolvex::TOption& option : Nolvex::OptionTable()) {
    SCOPED_TRACE(std::string(option.ShortName) + " " + std::string(option.LongName));
    EXPECT_FALSE(option.ShortName.empty() && option.LongName.empty());
    EXPECT_NE(option.Read, nullptr);
    if (option.Category > Nolvex::TOptionCategory::ocInfo) {  // listed by --help-all
      EXPECT_TRUE(option.Hidden);
      EXPECT_NE(option.ValueKind, Brix::TClpValueKind::cvkOptional);
    }
    if (!option.AllowedValues.empty()) {
      EXPECT_EQ(option.ValueKind, Brix::TClpValueKind::cvkRequired);
    }
    if (!option.ValueNotes.empty()) {
      EXPECT_EQ(option.ValueNotes.size(), option.AllowedValues.size());
    }
  }
}

// A row is hidden from the help screen unless it says otherwise, and --help-all lists it
// under its category's heading, its allowed values written out in its description.
TEST(TOptionsTest, HelpAllListsANewRowUnderItsCategory) {
  Nolvex::TApp app{Brix::TArgv{}};
  app.Init();
  app.RegisterOptions();
  static constexpr std::string_view Hues[] = {"red", "green", "blue"};
  static constexpr std::string_view Notes[] = {"", "default", ""};
  Nolvex::RegisterOption(*app.CmdLineParser, {.LongName = "made-up",
                                              .ValueKind = Brix::TClpValueKind::cvkRequired,
                                              .Category = Nolvex::TOptionCategory::ocCounting,
                                              .Description = "Hue: {values}.",
                                              .ValueName = "HUE",
                                              .AllowedValues = Hues,
                                              .ValueNotes = Notes});
  const std::string text = Nolvex::ExtensionOptionsText(*app.CmdLineParser);
  const std::size_t at = text.find("--made-up=HUE");
  ASSERT_NE(at, std::string::npos) << text;
  EXPECT_LT(text.find("Counting:"), at) << text;
  EXPECT_GT(text.find("Output:"), at) << text;
  EXPECT_NE(text.find("Hue: red, green (default) or blue."), std::string::npos) << text;
  EXPECT_EQ(Nolvex::HelpScreenOptionsText(*app.CmdLineParser).find("made-up"), std::string::npos);
}

// What a command line leaves in the run's settings, through the app's own registration.
struct TReadResult {
  TAppParams Params;
  std::string Rejection;
  int Errors = 0;
};

TReadResult Read(Brix::TArgv argv) {
  Nolvex::TApp app{std::move(argv)};
  app.Init();
  app.RegisterOptions();
  app.CmdLineParser->Parse();
  TReadResult result;
  result.Rejection = Nolvex::ReadOptionTable(*app.CmdLineParser, result.Params);
  result.Errors = app.CmdLineParser->ErrorCount();
  return result;
}

TEST(TOptionsTest, ReadsEveryKindOfValueIntoTheSettings) {
  const TReadResult all = Read({"--format=csv",
                                "--color",
                                "never",
                                "-k",
                                "--exclude=a",
                                "--exclude",
                                "\"b c\"",
                                "--exclude-dir=d",
                                "--files-from=l",
                                "--files0-from=z",
                                "-l",
                                "-s",
                                "--no-hidden",
                                "--gitignore",
                                "--progress",
                                "-r=7",
                                "-?",
                                "--help-all",
                                "-V",
                                "--github"});
  EXPECT_EQ(all.Errors, 0);
  EXPECT_EQ(all.Rejection, "");
  const TAppParams& p = all.Params;
  EXPECT_EQ(p.Format, Nolvex::TOutputFormat::ofCsv);
  EXPECT_EQ(p.Color, Brix::TColorChoice::ccNever);
  EXPECT_EQ(p.Selection.ExcludeMasks, (Brix::TStringArray{"a", "b c"}));
  EXPECT_EQ(p.Selection.ExcludeDirMasks, (Brix::TStringArray{"d"}));
  EXPECT_EQ(p.FilesFrom, "l");
  EXPECT_EQ(p.Files0From, "z");
  EXPECT_EQ(p.RecurseDepth, 7);
  EXPECT_TRUE(p.KeepGoing && p.Languages && p.Silent && p.Selection.NoHidden && p.Selection.GitIgnore && p.Progress &&
              p.Help && p.HelpAll && p.Version && p.OpenRepository);

  const TReadResult none = Read({"x"});
  const TAppParams defaults;
  EXPECT_EQ(none.Params.Format, defaults.Format);
  EXPECT_EQ(none.Params.Color, defaults.Color);
  EXPECT_EQ(none.Params.RecurseDepth, defaults.RecurseDepth);
  EXPECT_TRUE(none.Params.Selection.Empty());
  EXPECT_FALSE(none.Params.KeepGoing || none.Params.Languages || none.Params.Silent || none.Params.Progress ||
               none.Params.Help || none.Params.HelpAll || none.Params.Version || none.Params.OpenRepository);
}

TEST(TOptionsTest, RecurseDepthKeepsTheDefaultOrRejectsAValueOutOfRange) {
  struct TRow {
    const char* Arg;
    int Depth;
    bool Rejected;
  };
  const TRow rows[] = {
      {"-r", 50, false}, {"-r=0", 0, false}, {"-r=255", 255, false}, {"-r=256", 0, true}, {"-r=x", 0, true}};
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Arg);
    const TReadResult result = Read({"x", row.Arg});  // "-r x" would give -r the value "x"
    EXPECT_EQ(!result.Rejection.empty(), row.Rejected);
    if (row.Rejected) {
      EXPECT_EQ(result.Rejection, "The recursion depth should be an integer between 0 and 255.");
    } else {
      EXPECT_EQ(result.Params.RecurseDepth, row.Depth);
    }
  }
}

// An allowed-value list is the parser's too: a value outside it is a command-line error.
TEST(TOptionsTest, AllowedValuesReachTheParser) {
  EXPECT_EQ(Read({"--format=xml", "x"}).Errors, 1);
  EXPECT_EQ(Read({"--color=bad", "x"}).Errors, 1);
  EXPECT_EQ(Read({"--format=json", "--color=always", "x"}).Errors, 0);
}

}  // namespace
