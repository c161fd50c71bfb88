// Tests of treediff/: the diff of one pair by table (bytes that differ only in line ends,
// UTF-16, a last line without a line end, content ids), the split by class with -l, the
// errors of a side that cannot be read, and the pairing and ordered hand-over of a run.
// Files come from a source in memory; the directory source is covered end to end.
#include "treediff/Nolvex.PathSelection.h"
#include "treediff/Nolvex.TreeDiff.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "filesearch/Brix.FileSelection.h"
#include "linecount/Nolvex.LineCounter.h"
#include "tests/support/MemoryFile.h"

namespace {

using namespace Nolvex;
using namespace std::string_literals;

// Files by name; reads hand out a few bytes at a time, so that every window edge is crossed.
class TMemorySource final : public TFileSource {
public:
  std::map<std::string, std::string> Contents;
  std::set<std::string> Unopenable;
  std::map<std::string, std::int64_t> FailAt;
  std::vector<TSourceFile> Files;

  std::vector<TSourceFile> ListFiles() override { return Files; }
  std::unique_ptr<Platform::TReadFile> Open(const TSourceFile& file, std::string& reason) override {
    if (Unopenable.count(file.Name)) return reason = "Permission denied", nullptr;
    auto opened = std::make_unique<TestSupport::TMemoryFile>(Contents.at(file.Name));
    opened->MaxChunk(5);
    if (FailAt.count(file.Name)) opened->FailAt(FailAt.at(file.Name));
    return opened;
  }
};

std::string Show(const TDiffCounts& c) {
  return std::to_string(c.Same) + "/" + std::to_string(c.Modified) + "/" + std::to_string(c.Added) + "/" +
         std::to_string(c.Removed);
}

struct TPairCase {
  const char* What;
  std::string Old, New;
  TDiffStatus Status;
  TDiffCounts Lines;
};

const TPairCase PairCases[] = {
    {"identical", "a\nb\n", "a\nb\n", TDiffStatus::dsSame, {2, 0, 0, 0}},
    {"both empty", "", "", TDiffStatus::dsSame, {0, 0, 0, 0}},
    {"one line changed", "a\nb\nc\n", "a\nx\nc\n", TDiffStatus::dsModified, {2, 1, 0, 0}},
    {"LF made CR LF", "a\nb\n", "a\r\nb\r\n", TDiffStatus::dsModified, {0, 2, 0, 0}},
    {"last line end added", "a\nb", "a\nb\n", TDiffStatus::dsModified, {1, 1, 0, 0}},
    {"made empty", "a\nb\n", "", TDiffStatus::dsModified, {0, 0, 0, 2}},
    {"lines added to an empty file", "", "a\nb\n", TDiffStatus::dsModified, {0, 0, 2, 0}},
    {"CR alone ends a line", "a\rb\r", "a\rc\rb\r", TDiffStatus::dsModified, {2, 0, 1, 0}},
    // UTF-16 LE with its mark: lines of code units, "b" changed to "c".
    {"UTF-16",
     "\xFF\xFE"
     "a\0\n\0b\0\n\0"s,
     "\xFF\xFE"
     "a\0\n\0c\0\n\0"s,
     TDiffStatus::dsModified,
     {1, 1, 0, 0}},
    {"same size, other bytes", "abc\n", "abd\n", TDiffStatus::dsModified, {0, 1, 0, 0}},
};

TEST(TFileDiffTest, PairsByTable) {
  for (const TPairCase& c : PairCases) {
    SCOPED_TRACE(c.What);
    TMemorySource oldSource, newSource;
    oldSource.Contents["o"] = c.Old;
    newSource.Contents["n"] = c.New;
    const TSourceFile oldFile{0, "f", "o", {}}, newFile{0, "f", "n", {}};
    TDiffScratch scratch;
    const TFileDiff diff = DiffFilePair({&oldSource, &oldFile}, {&newSource, &newFile}, {}, scratch);
    EXPECT_EQ(diff.Status, c.Status);
    EXPECT_EQ(Show(diff.Lines), Show(c.Lines));
    EXPECT_FALSE(diff.Approximate);
  }
}

TEST(TFileDiffTest, OneSideOnlyIsAddedOrRemovedWhole) {
  TMemorySource source;
  source.Contents["a.c"] = "int a;\n\n// c\n";
  const TSourceFile file{0, "a.c", "a.c", {}};
  TDiffScratch scratch;
  const TFileDiff added = DiffFilePair({&source, nullptr}, {&source, &file}, {true, {}}, scratch);
  EXPECT_EQ(added.Status, TDiffStatus::dsAdded);
  EXPECT_EQ(Show(added.Lines), "0/0/3/0");
  EXPECT_EQ(Show(added.Code) + " " + Show(added.Comments) + " " + Show(added.Blanks), "0/0/1/0 0/0/1/0 0/0/1/0");
  EXPECT_EQ(LanguageName(added.Language), "C");
  const TFileDiff removed = DiffFilePair({&source, &file}, {&source, nullptr}, {}, scratch);
  EXPECT_EQ(removed.Status, TDiffStatus::dsRemoved);
  EXPECT_EQ(Show(removed.Lines), "0/0/0/3");
}

// Equal content ids are taken as equal bytes: the base is not even opened.
TEST(TFileDiffTest, EqualContentIdsAreSameWithoutReadingTheBase) {
  TMemorySource oldSource, newSource;
  oldSource.Unopenable.insert("o");
  newSource.Contents["n"] = "a\nb\n";
  const TSourceFile oldFile{0, "f", "o", "1234"}, newFile{0, "f", "n", "1234"};
  TDiffScratch scratch;
  const TFileDiff diff = DiffFilePair({&oldSource, &oldFile}, {&newSource, &newFile}, {}, scratch);
  EXPECT_EQ(diff.Status, TDiffStatus::dsSame);
  EXPECT_EQ(Show(diff.Lines), "2/0/0/0");
}

// Code and comment lines are two sequences; blanks go by count. A comment line that became
// code is one comment removed and one code line added, not a modified line.
TEST(TFileDiffTest, LanguagesSplitCodeCommentsAndBlanks) {
  TMemorySource oldSource, newSource;
  oldSource.Contents["o.c"] = "int a;\n// one\n\n\nint b;\n// two\n";
  newSource.Contents["n.c"] = "int a;\n// one!\n\nint b;\nint c;\nx; // two\n";
  const TSourceFile oldFile{0, "f.c", "o.c", {}}, newFile{0, "f.c", "n.c", {}};
  TDiffScratch scratch;
  const TFileDiff diff = DiffFilePair({&oldSource, &oldFile}, {&newSource, &newFile}, {true, {}}, scratch);
  EXPECT_EQ(diff.Status, TDiffStatus::dsModified);
  EXPECT_EQ(Show(diff.Lines), "3/2/1/1");
  EXPECT_EQ(Show(diff.Code), "2/0/2/0");
  EXPECT_EQ(Show(diff.Comments), "0/1/0/1");
  EXPECT_EQ(Show(diff.Blanks), "1/0/0/1");
  EXPECT_EQ(LanguageName(diff.Language), "C");
}

// A Binary side (a NUL near its start) has no code, comment or blank lines: its lines are
// diffed as lines only, and the other side's split stands as it is.
TEST(TFileDiffTest, ABinarySideHasLinesOnly) {
  struct TCase {
    const char* What;
    std::string Old, New;
    const char* Lines;
    const char* Split;  // code, comments, blanks
    const char* Language;
  };
  const TCase cases[] = {
      {"both Binary", "a\0\nb\n\n"s, "a\0\nc\n\n"s, "2/1/0/0", "0/0/0/0 0/0/0/0 0/0/0/0", "Binary"},
      {"text made Binary", "int a;\n// c\n\n", "int a;\n\0\n"s, "1/1/0/1", "0/0/0/1 0/0/0/1 0/0/0/1", "Binary"},
      {"Binary made text", "int a;\n\0\n"s, "int a;\n// c\n\n", "1/1/1/0", "0/0/1/0 0/0/1/0 0/0/1/0", "C"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TMemorySource oldSource, newSource;
    oldSource.Contents["o.c"] = c.Old;
    newSource.Contents["n.c"] = c.New;
    const TSourceFile oldFile{0, "f.c", "o.c", {}}, newFile{0, "f.c", "n.c", {}};
    TDiffScratch scratch;
    const TFileDiff diff = DiffFilePair({&oldSource, &oldFile}, {&newSource, &newFile}, {true, {}}, scratch);
    EXPECT_EQ(diff.Status, TDiffStatus::dsModified);
    EXPECT_EQ(Show(diff.Lines), c.Lines);
    EXPECT_EQ(Show(diff.Code) + " " + Show(diff.Comments) + " " + Show(diff.Blanks), c.Split);
    EXPECT_EQ(LanguageName(diff.Language), c.Language);
  }
}

// A forced language (--lang-map's) classifies both sides, whatever their names say.
TEST(TFileDiffTest, AForcedLanguageClassifiesBothSides) {
  TMemorySource oldSource, newSource;
  oldSource.Contents["o.c"] = "# a\nx = 1\n";
  newSource.Contents["n.c"] = "# b\nx = 1\n";
  const TSourceFile oldFile{0, "f.c", "o.c", {}}, newFile{0, "f.c", "n.c", {}};
  TDiffScratch scratch;
  const TFileDiff diff =
      DiffFilePair({&oldSource, &oldFile}, {&newSource, &newFile}, {true, FindLanguage("Python")}, scratch);
  EXPECT_EQ(LanguageName(diff.Language), "Python");
  EXPECT_EQ(Show(diff.Code), "1/0/0/0");
  EXPECT_EQ(Show(diff.Comments), "0/1/0/0");
  const TSourceFile file{0, "f.c", "o.c", {}};
  const TFileDiff removed = DiffFilePair({&oldSource, &file}, {&newSource, nullptr}, {true, FindLanguage("Python")},
                                         scratch);
  EXPECT_EQ(LanguageName(removed.Language), "Python");
  EXPECT_EQ(Show(removed.Comments), "0/0/0/1");
}

TEST(TFileDiffTest, ASideThatCannotBeReadIsAnErrorNamingIt) {
  TMemorySource source;
  source.Contents["a"] = "a\nb\n";
  source.Contents["b"] = "a\nc\nd\n";
  source.Unopenable.insert("locked");
  source.FailAt["b"] = 3;
  const TSourceFile a{0, "f", "a", {}}, b{0, "f", "b", {}}, locked{0, "f", "locked", {}};
  TDiffScratch scratch;
  EXPECT_THROW(DiffFilePair({&source, &a}, {&source, &locked}, {}, scratch), TFileOpenError);
  try {
    DiffFilePair({&source, &a}, {&source, &b}, {}, scratch);
    ADD_FAILURE() << "no error";
  } catch (const TFileReadError& error) {
    EXPECT_NE(std::string(error.what()).find("\"b\""), std::string::npos) << error.what();
  }
}

TEST(TTreeDiffTest, PairsByRootAndPathInTheNewOrderThenWhatOnlyTheBaseHas) {
  const std::vector<TSourceFile> oldFiles = {{0, "a", "old/a", {}}, {0, "b", "old/b", {}}, {1, "a", "old2/a", {}}};
  const std::vector<TSourceFile> newFiles = {{0, "c", "new/c", {}}, {0, "b", "new/b", {}}, {1, "b", "new2/b", {}}};
  std::vector<std::string> shown;
  for (const TFilePair& pair : PairFiles(oldFiles, newFiles)) {
    std::string line = pair.Old ? pair.Old->Name : "-";
    line.append(" ").append(pair.New ? pair.New->Name : "-");
    shown.push_back(line);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"- new/c", "old/b new/b", "- new2/b", "old/a -", "old2/a -"}));
}

// Diffed on several threads, told in pair order; an error in its place; false stops the run.
TEST(TTreeDiffTest, PairsAreToldInOrderAndFalseStops) {
  TMemorySource source;
  std::vector<TSourceFile> files;
  for (int i = 0; i < 3000; ++i) {
    std::string name = std::to_string(i);
    name.insert(0, 1, 'f');
    source.Contents[name] = std::string(static_cast<std::size_t>(i % 7), '\n');
    files.push_back({0, name, name, {}});
  }
  source.Unopenable.insert("f1500");
  const std::vector<TFilePair> pairs = PairFiles({}, files);
  std::vector<std::int64_t> lines;
  DiffPairs(pairs, source, source, false, 4,
            [&](const TFilePair& pair, const TFileDiff* diff, std::exception_ptr error) {
              if (error) return pair.New->Name != "f2000" && (lines.push_back(-1), true);
              lines.push_back(diff->Lines.Added);
              return pair.New->Name != "f2000";
            });
  ASSERT_EQ(lines.size(), 2001u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lines[i], i == 1500 ? -1 : static_cast<std::int64_t>(i % 7));
  }
}

struct TSelectCase {
  const char* Root;
  std::vector<std::string> Masks;
  std::uint16_t Depth;
  std::vector<std::string> Selected;
};

// A listing chosen from as the walk chooses on disk: below the root, within the depth, by
// mask (ignoring case); the directories by level, the files by name.
TEST(TPathSelectionTest, SelectsAsTheWalkDoes) {
  const std::vector<std::string> paths = {"src/x/c.c", "a.c", "src/b.C", "src/d.h", "src/a.c", "srcs/e.c", "z/y/x/f.c"};
  const TSelectCase cases[] = {
      {"src", {"*.c"}, 0, {"src/a.c", "src/b.C"}},
      {"src", {"*.c"}, 1, {"src/a.c", "src/b.C", "src/x/c.c"}},
      {"", {"*.c"}, 0, {"a.c"}},
      {"", {"*.c"}, 50, {"a.c", "src/a.c", "src/b.C", "srcs/e.c", "src/x/c.c", "z/y/x/f.c"}},
      {"", {"*.h", "a.*"}, 50, {"a.c", "src/a.c", "src/d.h"}},
      {"src/x", {"*"}, 0, {"src/x/c.c"}},
      {"nowhere", {"*"}, 50, {}},
      {"z", {"*.c"}, 1, {}},
  };
  for (const TSelectCase& c : cases) {
    SCOPED_TRACE(std::string(c.Root) + " depth " + std::to_string(c.Depth));
    std::vector<std::string> selected;
    for (const std::size_t at : SelectPaths(paths, {c.Root, c.Masks, c.Depth, nullptr, "/w"}))
      selected.push_back(paths[at]);
    EXPECT_EQ(selected, c.Selected);
  }
}

// The selection's own rules, told each directory's entries and its place on disk.
TEST(TPathSelectionTest, TheSelectionRulesApplyAsOnDisk) {
  Brix::TFileSelectionRules rules;
  rules.ExcludeMasks = {"*.h", "gen/*.c"};
  rules.ExcludeDirMasks = {"third_party"};
  rules.NoHidden = true;
  const Brix::TFileSelection selection(rules);
  const std::vector<std::string> paths = {
      "a.c", "a.h", ".b.c", "gen/g.c", "gen/k.cpp", "third_party/t.c", ".git/x.c", "src/third_party/u.c", "src/ok.c"};
  std::vector<std::string> selected;
  for (const std::size_t at : SelectPaths(paths, {"", {"*"}, 50, &selection, "/nonexistent"}))
    selected.push_back(paths[at]);
  EXPECT_EQ(selected, (std::vector<std::string>{"a.c", "gen/k.cpp", "src/ok.c"}));
}

}  // namespace
