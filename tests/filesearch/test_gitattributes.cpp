// git's attributes: lines, states and the precedence of files, case by case from
// gitattributes(5), and the same cases checked against `git check-attr` where git is at hand.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "filesearch/Brix.GitAttributes.h"

namespace {

using Brix::TAttrState;
using Brix::TGitAttributesChain;
using Brix::TGitAttributesList;

struct TAttrCase {
  const char* Root;  // the root's .gitattributes
  const char* Sub;   // sub/.gitattributes ("" for none)
  const char* Info;  // .git/info/attributes ("" for none)
  const char* Path;  // a file's path below the root
  const char* Attribute;
  const char* Expected;  // git check-attr's word: "set", "unset", "unspecified" or the value
};

constexpr TAttrCase AttrCases[] = {
    {"*.js linguist-vendored\n", "", "", "a/b.js", "linguist-vendored", "set"},
    {"*.js -linguist-vendored\n", "", "", "b.js", "linguist-vendored", "unset"},
    {"*.js linguist-vendored=false\n", "", "", "b.js", "linguist-vendored", "false"},
    {"*.js linguist-vendored\n*.js !linguist-vendored\n", "", "", "b.js", "linguist-vendored", "unspecified"},
    // later lines win; a line naming other attributes changes nothing
    {"*.js linguist-vendored\nb.js -linguist-vendored\n", "", "", "b.js", "linguist-vendored", "unset"},
    {"b.js -linguist-vendored\n*.js linguist-vendored\n", "", "", "b.js", "linguist-vendored", "set"},
    {"*.js linguist-vendored\n*.js text\n", "", "", "b.js", "linguist-vendored", "set"},
    // several attributes on a line, tabs between
    {"*.c\ttext  linguist-generated -diff\n", "", "", "x.c", "linguist-generated", "set"},
    // a directory pattern gives nothing to the paths inside; "dir/**" does
    {"gen linguist-generated\n", "", "", "gen/a.c", "linguist-generated", "unspecified"},
    {"gen/ linguist-generated\n", "", "", "gen/a.c", "linguist-generated", "unspecified"},
    {"gen/** linguist-generated\n", "", "", "gen/x/a.c", "linguist-generated", "set"},
    {"/a.c linguist-generated\n", "", "", "sub/a.c", "linguist-generated", "unspecified"},
    // negative patterns are not allowed: the line is skipped
    {"!*.c linguist-generated\n", "", "", "a.c", "linguist-generated", "unspecified"},
    // comments, blank lines, macro definitions and a line with no attribute
    {"# *.c linguist-generated\n\n[attr]gen linguist-generated\n*.c\n", "", "", "a.c", "linguist-generated",
     "unspecified"},
    // a quoted pattern
    {"\"a b.c\" linguist-generated\n", "", "", "a b.c", "linguist-generated", "set"},
    // the deeper file decides first; its patterns are relative to its directory
    {"*.c linguist-generated\n", "*.c -linguist-generated\n", "", "sub/a.c", "linguist-generated", "unset"},
    {"*.c -linguist-generated\n", "x/*.c linguist-generated\n", "", "sub/x/a.c", "linguist-generated", "set"},
    {"*.c -linguist-generated\n", "x/*.c linguist-generated\n", "", "x/a.c", "linguist-generated", "unset"},
    {"*.c linguist-generated\n", "*.h -linguist-generated\n", "", "sub/a.c", "linguist-generated", "set"},
    // info/attributes before every file of the tree
    {"*.c linguist-generated\n", "*.c linguist-generated\n", "*.c -linguist-generated\n", "sub/a.c",
     "linguist-generated", "unset"},
    {"*.c linguist-generated\n", "", "*.h -linguist-generated\n", "a.c", "linguist-generated", "set"},
    // CR LF lines
    {"*.c linguist-vendored\r\n", "", "", "a.c", "linguist-vendored", "set"},
};

std::string Word(const std::optional<Brix::TAttrValue>& value) {
  if (!value) return "unspecified";
  switch (value->State) {
    case TAttrState::asSet:
      return "set";
    case TAttrState::asUnset:
      return "unset";
    case TAttrState::asUnspecified:
      return "unspecified";
    case TAttrState::asValue:
      return value->Value;
  }
  return "?";
}

std::optional<Brix::TAttrValue> Lookup(const TAttrCase& c) {
  const auto root = std::make_shared<const TGitAttributesList>(c.Root, "");
  auto chain = std::make_shared<const TGitAttributesChain>(nullptr, root);
  const std::string path = c.Path;
  if (*c.Sub != '\0' && path.starts_with("sub/"))
    chain =
        std::make_shared<const TGitAttributesChain>(chain, std::make_shared<const TGitAttributesList>(c.Sub, "sub"));
  const TGitAttributesList info(c.Info, "");
  return TGitAttributesChain::Lookup(&info, chain.get(), path, c.Attribute);
}

TEST(TGitAttributesTest, StatesAndPrecedenceTable) {
  for (const TAttrCase& c : AttrCases) {
    SCOPED_TRACE(std::string(c.Root) + "|" + c.Sub + "|" + c.Info + " for " + c.Path);
    EXPECT_EQ(Word(Lookup(c)), c.Expected);
  }
}

TEST(TGitAttributesTest, MaySayFalseFindsKeepingLines) {
  EXPECT_TRUE(TGitAttributesList("x/** -linguist-vendored\n", "").MaySayFalse("linguist-vendored"));
  EXPECT_TRUE(TGitAttributesList("x linguist-vendored=false\n", "").MaySayFalse("linguist-vendored"));
  EXPECT_FALSE(TGitAttributesList("x linguist-vendored\nx -text\n", "").MaySayFalse("linguist-vendored"));
}

std::string Shell(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  char buffer[4096];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) out += buffer;
  return out;
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// The table's expectations are git's own: each case is set up as a repository and asked.
TEST(TGitAttributesTest, TableAgreesWithGit) {
  if (Shell("git --version 2>/dev/null").empty()) GTEST_SKIP() << "no git";
  const std::filesystem::path base =
      std::filesystem::temp_directory_path() / ("nolvex-attr-" + std::to_string(::getpid()));
  for (std::size_t i = 0; i < std::size(AttrCases); ++i) {
    const TAttrCase& c = AttrCases[i];
    SCOPED_TRACE(std::string(c.Root) + "|" + c.Sub + "|" + c.Info + " for " + c.Path);
    const std::filesystem::path repo = base / std::to_string(i);
    std::filesystem::create_directories(repo);
    ASSERT_EQ(Shell("git init -q '" + repo.string() + "' && echo ok"), "ok\n");
    WriteText(repo / ".gitattributes", c.Root);
    if (*c.Sub != '\0') WriteText(repo / "sub" / ".gitattributes", c.Sub);
    if (*c.Info != '\0') WriteText(repo / ".git" / "info" / "attributes", c.Info);
    const std::string out =
        Shell("cd '" + repo.string() + "' && git check-attr " + c.Attribute + " -- '" + c.Path + "' 2>/dev/null");
    const std::string expected = std::string(c.Path) + ": " + c.Attribute + ": " + c.Expected + "\n";
    EXPECT_EQ(out, expected);
  }
  std::filesystem::remove_all(base);
}

}  // namespace
