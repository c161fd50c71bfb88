// The vendored lists as a walk asks them: directories and files below the work tree's root.
#include <gtest/gtest.h>

#include "filesearch/Brix.VendoredPaths.h"

namespace {

struct TVendoredCase {
  const char* Path;
  bool IsDir;
  bool Vendored;
};

constexpr TVendoredCase VendoredCases[] = {
    {"node_modules", true, true},
    {"a/b/node_modules", true, true},
    {"node_modules", false, false},  // a file of that name is no package tree
    {"deps", true, true},
    {"src/deps", true, false},  // only at the root
    {"vendor", true, true},
    {"Vendor", true, true},
    {"vendored", true, false},
    {"third_party", true, true},
    {"lib/ThirdParty", true, true},
    {"my3rd-party", true, true},
    {"src/test/fixtures", true, true},
    {"test/fixtures", true, true},
    {"fixtures", true, false},
    {"docs/_build", true, true},
    {"Pods", true, true},
    {"src", true, false},
    {"app.min.js", false, true},
    {"a/b/app-min.css", false, true},
    {"app.js", false, false},
    {"jquery.js", false, true},
    {"jquery-3.6.0.js", false, true},
    {"gradlew", false, true},
    {"x/configure", false, true},
    {"configure.ac", false, false},
    {"types/index.d.ts", false, true},
    {"index.ts", false, false},
    {"d3.v7.js", false, true},
    {"main.c", false, false},
};

TEST(TVendoredPathsTest, ListsTable) {
  const Brix::TVendoredPaths vendored;
  for (const TVendoredCase& c : VendoredCases) {
    SCOPED_TRACE(std::string(c.Path) + (c.IsDir ? "/" : ""));
    EXPECT_EQ(c.IsDir ? vendored.IsVendoredDir(c.Path) : vendored.IsVendoredFile(c.Path), c.Vendored);
  }
}

}  // namespace
