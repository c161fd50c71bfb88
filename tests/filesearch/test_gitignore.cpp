// git's ignore rules, case by case from gitignore(5), plus the edges where the page is
// silent and git's wildmatch decides (checked against git itself by the differential test).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "filesearch/Brix.GitIgnore.h"

namespace {

using Brix::TGitIgnoreChain;
using Brix::TGitIgnoreList;

using namespace std::string_view_literals;

struct TIgnoreCase {
  std::string_view Patterns;  // the ignore file's text
  const char* Path;           // relative to the root
  bool IsDir;
  int Expected;  // 1 ignored, 0 re-included by "!", -1 no pattern matches
};

constexpr TIgnoreCase IgnoreCases[] = {
    // blank lines and comments match nothing; "\#" is a literal "#"
    {"\n\n#a\n", "#a", false, -1},
    {"\\#a\n", "#a", false, 1},
    {"  \n", "  ", false, -1},
    // "!" negates; the last matching pattern wins; "\!" is a literal "!"
    {"*.c\n!a.c\n", "a.c", false, 0},
    {"!a.c\n*.c\n", "a.c", false, 1},
    {"\\!a\n", "!a", false, 1},
    {"!a\n", "!a", false, -1},
    // a name without "/" matches at any depth; with "/" it is relative to the file's directory
    {"a.c\n", "x/y/a.c", false, 1},
    {"x/a.c\n", "x/a.c", false, 1},
    {"x/a.c\n", "y/x/a.c", false, -1},
    {"/a.c\n", "a.c", false, 1},
    {"/a.c\n", "x/a.c", false, -1},
    // a trailing "/" matches directories only, but its inside through them
    {"build/\n", "build", true, 1},
    {"build/\n", "build", false, -1},
    {"build/\n", "x/build", true, 1},
    {"x/build/\n", "x/build", true, 1},
    // "*" never crosses "/"; "?" is one byte other than "/"
    {"doc/*.txt\n", "doc/a.txt", false, 1},
    {"doc/*.txt\n", "doc/x/a.txt", false, -1},
    {"a?c\n", "abc", false, 1},
    {"x?y/z\n", "x/y/z", false, -1},
    // "**": leading any depth, trailing everything inside, middle zero or more directories
    {"**/foo\n", "foo", false, 1},
    {"**/foo\n", "a/b/foo", false, 1},
    {"**/foo/bar\n", "x/foo/bar", false, 1},
    {"abc/**\n", "abc/x/y", false, 1},
    {"abc/**\n", "abc", true, -1},
    {"a/**/b\n", "a/b", false, 1},
    {"a/**/b\n", "a/x/y/b", false, 1},
    {"a/**/b\n", "a/xb", false, -1},
    {"a**b\n", "axyb", false, 1},  // other runs of "*" are one "*"
    {"x/a**b\n", "x/a/b", false, -1},
    {"foo**/bar\n", "foobar", false, 1},  // as git: the glob starts after the literal "foo"
    // sets, negated sets, ranges, classes; a malformed set matches nothing
    {"[ab].c\n", "b.c", false, 1},
    {"[!ab].c\n", "a.c", false, -1},
    {"[^ab].c\n", "z.c", false, 1},
    {"[a-c]1\n", "b1", false, 1},
    {"[]]\n", "]", false, 1},
    {"[a-]\n", "-", false, 1},
    {"[[:digit:]]x\n", "7x", false, 1},
    {"[[:upper:]]\n", "a", false, -1},
    {"[[:nope:]]\n", "n", false, -1},
    {"[ab\n", "[ab", false, -1},
    {"x/[/]y\n", "x//y", false, -1},
    // trailing spaces are dropped unless escaped; a trailing "\" matches nothing
    {"a  \n", "a", false, 1},
    {"a\\ \n", "a ", false, 1},
    {"a\\ \n", "a", false, -1},
    {"a\\\n", "a", false, -1},
    // CR LF lines, a UTF-8 BOM, a last line without a line end
    {"\xEF\xBB\xBF"
     "a\r\nb",
     "a", false, 1},
    {"a\r\nb", "b", false, 1},
    // names compare byte for byte
    {"A.c\n", "a.c", false, -1},
    // a NUL byte ends the pattern, as git reads its lines as C strings; the rest of the
    // line is dropped, and the line end still ends the line
    {"a\0b\n"sv, "a", false, 1},
    {"a\0b\n"sv, "ab", false, -1},
    {"a  \0b\n"sv, "a", false, 1},  // the spaces before it are trailing spaces
    {"\0a\n"sv, "a", false, -1},
    {"!\0\nx\n"sv, "x", false, 1},
    {"*.c\0\r\n!a.c\n"sv, "a.c", false, 0},
    // bytes that the compiled form uses for itself are plain bytes in a pattern; each set
    // keeps its own members, however many patterns share one
    {"\x02*\x05\n", "\x02zz\x05", false, 1},
    {"\x02*\x05\n", "\x02zz", false, -1},
    {"[ab]x\n[cd]y\n[ab]z\n", "cy", false, 1},
    {"[ab]x\n[cd]y\n[ab]z\n", "ay", false, -1},
    {"[ab]x\n[cd]y\n[ab]z\n", "bz", false, 1},
};

TEST(TGitIgnoreTest, PatternTable) {
  for (const TIgnoreCase& c : IgnoreCases) {
    SCOPED_TRACE("patterns \"" + std::string(c.Patterns) + "\" path \"" + c.Path + "\"");
    const TGitIgnoreList list(c.Patterns, "");
    const std::optional<bool> verdict = list.Verdict(c.Path, c.IsDir);
    EXPECT_EQ(verdict.has_value() ? (*verdict ? 1 : 0) : -1, c.Expected);
  }
}

TEST(TGitIgnoreTest, PathPatternsHoldBelowTheirOwnDirectory) {
  const TGitIgnoreList list("/a.c\nb/*.o\n", "src/lib");
  EXPECT_EQ(list.Verdict("src/lib/a.c", false), true);
  EXPECT_EQ(list.Verdict("a.c", false), std::nullopt);
  EXPECT_EQ(list.Verdict("src/lib/b/x.o", false), true);
  EXPECT_EQ(list.Verdict("src/libb/x.o", false), std::nullopt);
  EXPECT_EQ(list.Verdict("src/b/x.o", false), std::nullopt);
}

TEST(TGitIgnoreTest, NearerFilesOverrideFartherOnesAndTheExcludeFileIsLast) {
  auto exclude =
      std::make_shared<const TGitIgnoreChain>(nullptr, std::make_shared<const TGitIgnoreList>("*.o\nk\n", ""));
  auto root = std::make_shared<const TGitIgnoreChain>(exclude, std::make_shared<const TGitIgnoreList>("*.c\n!k\n", ""));
  const TGitIgnoreChain sub(root, std::make_shared<const TGitIgnoreList>("!keep.c\n", "sub"));
  EXPECT_TRUE(sub.IsIgnored("sub/a.c", false));
  EXPECT_FALSE(sub.IsIgnored("sub/keep.c", false));  // the nearer file re-includes
  EXPECT_TRUE(root->IsIgnored("keep.c", false));     // not where that file does not hold
  EXPECT_TRUE(sub.IsIgnored("sub/x.o", false));      // only the exclude file speaks
  EXPECT_FALSE(sub.IsIgnored("k", false));           // a .gitignore outranks it
  EXPECT_FALSE(sub.IsIgnored("sub/x.txt", false));
}

// Linear matching: a pattern that makes a backtracking matcher explode is decided at once.
TEST(TGitIgnoreTest, ManyStarsOnALongNameStayLinear) {
  const TGitIgnoreList list("a*a*a*a*a*a*a*a*a*a*a*a*b\n", "");
  EXPECT_EQ(list.Verdict(std::string(100000, 'a'), false), std::nullopt);
  EXPECT_EQ(list.Verdict(std::string(100000, 'a') + "b", false), true);
  // A pattern longer than the automaton's inline state words.
  const TGitIgnoreList longList("?" + std::string(200, 'a') + "*\n", "");
  EXPECT_EQ(longList.Verdict("x" + std::string(200, 'a') + "yz", false), true);
  EXPECT_EQ(longList.Verdict("x" + std::string(199, 'a'), false), std::nullopt);
}

}  // namespace
