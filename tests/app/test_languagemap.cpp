// The languages named before detection: --lang-map first, then the linguist-language
// attribute the walk's .gitattributes give a path, read as git reads attributes.
#include "app/Nolvex.LanguageMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "filesearch/Brix.DirWalk.h"
#include "filesearch/Brix.FileSelection.h"
#include "tests/support/TempTree.h"

namespace {

struct TAttributeCase {
  const char* Root;      // the root's .gitattributes ("" for none)
  const char* Sub;       // sub/.gitattributes ("" for none)
  const char* Info;      // .git/info/attributes ("" for none)
  const char* Path;      // the file asked about, below the root
  const char* Expected;  // the language's name; "" for none (detection decides)
  const char* Map = "";  // a --lang-map value
  bool Repository = true;
};

constexpr TAttributeCase AttributeCases[] = {
    // a pattern without "/" matches at any depth; one with "/" below its file's directory
    {"*.inc linguist-language=C++\n", "", "", "a/b/x.inc", "C++"},
    {"/x.inc linguist-language=C++\n", "", "", "a/x.inc", ""},
    {"a/*.inc linguist-language=C++\n", "", "", "a/x.inc", "C++"},
    {"a/** linguist-language=C++\n", "", "", "a/b/x.txt", "C++"},
    {"a linguist-language=C++\n", "", "", "a/x.txt", ""},  // a directory's attributes are not its files'
    // the deeper file wins; one naming other paths leaves the parent's word
    {"*.inc linguist-language=C++\n", "*.inc linguist-language=Pascal\n", "", "sub/x.inc", "Pascal"},
    {"*.inc linguist-language=C++\n", "*.h linguist-language=Pascal\n", "", "sub/x.inc", "C++"},
    {"*.inc linguist-language=C++\n", "x/*.inc linguist-language=Pascal\n", "", "x/y.inc", "C++"},
    // the later line wins
    {"*.inc linguist-language=C++\nx.inc linguist-language=Pascal\n", "", "", "x.inc", "Pascal"},
    {"x.inc linguist-language=Pascal\n*.inc linguist-language=C++\n", "", "", "x.inc", "C++"},
    // unset, unspecified again, and set with no value: no language
    {"*.inc linguist-language=C++\n", "*.inc -linguist-language\n", "", "sub/x.inc", ""},
    {"*.inc linguist-language=C++\n", "x.inc !linguist-language\n", "", "sub/x.inc", ""},
    {"*.inc linguist-language\n", "", "", "x.inc", ""},
    // names and aliases in any case; "-" and "_" for the spaces a value cannot hold
    {"*.inc linguist-language=cpp\n", "", "", "x.inc", "C++"},
    {"*.inc linguist-language=PASCAL\n", "", "", "x.inc", "Pascal"},
    {"*.inc linguist-language=Objective-C++\n", "", "", "x.inc", "Objective-C++"},
    {"*.vim linguist-language=Vim-Script\n", "", "", "x.vim", "Vim Script"},
    {"*.vim linguist-language=vim_script\n", "", "", "x.vim", "Vim Script"},
    // an unknown name, and Other, give none: the other steps decide
    {"*.inc linguist-language=NoSuchLanguage\n", "", "", "x.inc", ""},
    {"*.c linguist-language=Other\n", "", "", "x.c", ""},
    // info/attributes before every file of the tree
    {"*.inc linguist-language=C++\n", "", "*.inc linguist-language=Pascal\n", "sub/x.inc", "Pascal"},
    // --lang-map before the attributes
    {"*.inc linguist-language=C++\n", "", "", "x.inc", "Pascal", "*.inc=pascal"},
    {"*.inc linguist-language=C++\n", "", "", "x.inc", "C++", "*.h=pascal"},
    // outside a work tree the files from the start directory down, as for --no-vendored
    {"*.inc linguist-language=C++\n", "*.inc linguist-language=Pascal\n", "", "sub/x.inc", "Pascal", "", false},
};

TEST(TLanguageMapTest, AttributesNameTheLanguage) {
  for (const TAttributeCase& c : AttributeCases) {
    SCOPED_TRACE(std::string(c.Root) + " | " + c.Sub + " | " + c.Info + " | " + c.Path + " | " + c.Map);
    TestSupport::TTempTree tree;
    if (c.Repository) tree.Repository("");
    if (*c.Root != '\0') tree.File(".gitattributes", c.Root);
    if (*c.Sub != '\0') tree.File("sub/.gitattributes", c.Sub);
    if (*c.Info != '\0') tree.File(".git/info/attributes", c.Info);
    const std::string file = tree.File(c.Path, "1\n");
    Brix::TFileSelectionRules rules;
    rules.LanguageAttributes = true;
    const Brix::TFileSelection selection(rules);
    Brix::TStringArray found;
    Brix::FindFiles("*", tree.Root(), found, {.RecurseDepth = 9, .Filter = &selection});
    ASSERT_NE(std::find(found.begin(), found.end(), file), found.end());
    const Brix::TStringArray maps = *c.Map != '\0' ? Brix::TStringArray{c.Map} : Brix::TStringArray{};
    Nolvex::TLanguageMap map(maps, {tree.Path("*")});
    map.SetAttributes(selection.LanguageAttributes());
    const std::optional<Nolvex::TLanguageId> language = map.Find(file);
    EXPECT_EQ(language ? std::string(Nolvex::LanguageName(*language)) : std::string(), c.Expected);
  }
}

// Without the rule nothing is kept, and a tree whose files name no language keeps nothing:
// the map then stays empty and counting asks it nothing.
TEST(TLanguageMapTest, NothingKeptWhereNoLanguageIsNamed) {
  TestSupport::TTempTree tree;
  tree.Repository("");
  tree.File(".gitattributes", "*.inc -linguist-language\n*.c linguist-vendored\n");
  tree.File("x.inc", "1\n");
  Brix::TFileSelectionRules rules;
  rules.GitIgnore = true;
  const Brix::TFileSelection plain(rules);
  EXPECT_EQ(plain.LanguageAttributes(), nullptr);
  rules.LanguageAttributes = true;
  const Brix::TFileSelection selection(rules);
  Brix::TStringArray found;
  Brix::FindFiles("*", tree.Root(), found, {.Filter = &selection});
  ASSERT_NE(selection.LanguageAttributes(), nullptr);
  EXPECT_TRUE(selection.LanguageAttributes()->Empty());
  Nolvex::TLanguageMap map({}, {tree.Path("*")});
  map.SetAttributes(selection.LanguageAttributes());
  EXPECT_TRUE(map.Empty());
}

}  // namespace
