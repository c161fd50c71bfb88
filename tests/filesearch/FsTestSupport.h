// tests/filesearch/FsTestSupport.h: what the file-search tests share: the temporary tree
// and the file-system double of tests/support, and the skip of POSIX-only cases. Paths are
// the platform's (with "\\" on Windows); tests write and compare them relative, with "/".
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "filesearch/Brix.DirWalk.h"
#include "platform/Platform.h"
#include "tests/support/TempTree.h"
#include "util/Brix.Strings.h"

namespace FsTest {

namespace fs = std::filesystem;

using TestSupport::FsPath;
using TestSupport::NativeSeparators;
using TestSupport::TTempTree;

// Skips a test that needs POSIX links, FIFOs, "/" paths or the program's own name order.
// (Wine creates no links; Windows needs a privilege for them.)
#define FSTEST_REQUIRE_POSIX()                                               \
  do {                                                                       \
    if (Platform::HasDrivePaths()) GTEST_SKIP() << "POSIX file system only"; \
  } while (0)

}  // namespace FsTest
