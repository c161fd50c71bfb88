// End-to-end runs on hostile trees: symbolic-link loops, a tree deeper than the recursion
// limit and one deeper than PATH_MAX, names holding every awkward byte, 100 000 entries in
// one directory, and special files named like the mask. Every run must end by itself (no
// hang, no signal) with the documented result:
//   link loops                 links are neither files nor descended into; a start directory
//                              that loops does not exist
//   300 levels, -r=255         levels 0 to 255 are searched
//   paths past PATH_MAX        walked and counted whole, from a start or a current directory
//                              of any depth
//   awkward names              found, shown byte for byte, quoted on the summary's command line
//   FIFO, socket, device       never listed, never opened
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/Runner.h"
#include "tests/support/HelpTexts.h"

namespace fs = std::filesystem;
using E2E::RunNolvex;
using E2E::Trace;
using E2E::TRunResult;

namespace {

// The value after "LABEL: " on the first line that starts with it; "<none>" without one.
std::string Field(const std::string& out, const std::string& label) {
  const std::string key = label + ": ";
  const std::size_t at = out.rfind(key, 0) == 0 ? 0 : out.find("\n" + key);
  if (at == std::string::npos) return "<none>";
  const std::size_t from = out.find(key, at) + key.size();
  return out.substr(from, out.find('\n', from) - from);
}

// " 7 bytes", "12 bytes": sizes below 10 get a leading blank.
std::string Bytes(int size) {
  std::string text = std::to_string(size) + " bytes";
  if (size < 10) text.insert(0, 1, ' ');  // (not a " " + text: GCC 12 then warns of a memcpy overlap)
  return text;
}

std::string Block(int index, int count, const std::string& name, const std::string& size, int lines, int blank) {
  return TestSupport::FileBlock(index, count, name, size, lines, blank, lines - blank);
}

std::string Summary(const std::string& args, int files, const std::string& size, int lines, int blank) {
  return TestSupport::Summary(E2E::NolvexPath() + " " + args, files, size, std::to_string(lines), std::to_string(blank),
                              std::to_string(lines - blank));
}

void ExpectCleanEnd(const TRunResult& r, int exitCode = 0) {
  EXPECT_EQ(r.Signal, 0);
  EXPECT_EQ(r.ExitCode, exitCode);
  EXPECT_EQ(r.Err, "");
}

// Builds levels nested directories named name below root, with f.txt ("x\n") in root and in
// each of them, by descriptors: a full path past PATH_MAX cannot be used.
void MakeDeepTree(const fs::path& root, const std::string& name, int levels) {
  int dir = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(dir, 0);
  for (int level = 0; level <= levels; ++level) {
    const int file = ::openat(dir, "f.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(file, 0);
    ASSERT_EQ(::write(file, "x\n", 2), 2);
    ::close(file);
    if (level == levels) break;
    ASSERT_EQ(::mkdirat(dir, name.c_str(), 0755), 0);
    const int next = ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::close(dir);
    ASSERT_GE(next, 0);
    dir = next;
  }
  ::close(dir);
}

// Removes name below the directory parent, whatever the depth of the tree under it.
void RemoveAt(int parent, const char* name) {
  if (::unlinkat(parent, name, 0) == 0) return;
  const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return;
  }
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir))
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) names.push_back(entry->d_name);
  for (const std::string& child : names) RemoveAt(::dirfd(dir), child.c_str());
  ::closedir(dir);
  ::unlinkat(parent, name, AT_REMOVEDIR);
}

TEST(THostileTreeTest, LinkLoopsAreNeitherFollowedNorFatal) {
  E2E::TTempTree tree;
  tree.File("loop/a.txt", "1\n");
  fs::create_directory_symlink(".", tree.RootPath() / "loop/self");
  fs::create_directory_symlink("..", tree.RootPath() / "loop/up");
  fs::create_symlink("l2", tree.RootPath() / "l1");  // l1 -> l2 -> l1
  fs::create_symlink("l1", tree.RootPath() / "l2");
  fs::create_symlink("../l1", tree.RootPath() / "loop/b.txt");  // a looping link named like the mask
  const std::string root = tree.Root();

  const TRunResult all = RunNolvex({"-s", "*.txt"}, tree.Root());
  SCOPED_TRACE(Trace(all));  // no tree listing: it would follow the loop
  ExpectCleanEnd(all);
  EXPECT_EQ(Field(all.Out, "Processed files"), "1");

  // The start directory is searched even through links, and named as given.
  const TRunResult through = RunNolvex({"-r=0", "loop/self/up/loop/self/*.txt"}, tree.Root());
  ExpectCleanEnd(through);
  EXPECT_EQ(E2E::MaskElapsed(through.Out), "Files: 1\n" +
                                               Block(1, 1, root + "/loop/self/up/loop/self/a.txt", " 2 bytes", 1, 0) +
                                               Summary("-r=0 'loop/self/up/loop/self/*.txt'", 1, " 2 bytes", 1, 0))
      << Trace(through);

  for (const std::vector<std::string>& args : {std::vector<std::string>{"l1/*.txt"}, {"l1"}, {"-r=0", "loop/b.txt"}}) {
    const TRunResult none = RunNolvex(args, tree.Root());
    ExpectCleanEnd(none);
    EXPECT_EQ(none.Out, "No files found\n") << Trace(none);
  }
}

TEST(THostileTreeTest, DeepTreeIsSearchedDownToTheDepthGiven) {
  E2E::TTempTree tree;
  MakeDeepTree(tree.Root(), "d", 300);
  struct TCase {
    std::vector<std::string> Args;
    const char* Files;
  };
  const TCase cases[] = {
      {{"-s", "-r=255", "*.txt"}, "256"},
      {{"-s", "*.txt"}, "51"},  // the default depth, 50
      {{"-s", "-r=0", "*.txt"}, "1"},
  };
  for (const TCase& c : cases) {
    const TRunResult r = RunNolvex(c.Args, tree.Root());
    SCOPED_TRACE(Trace(r));
    ExpectCleanEnd(r);
    EXPECT_EQ(Field(r.Out, "Processed files"), c.Files);
    EXPECT_EQ(Field(r.Out, "All lines"), c.Files);
  }
  RemoveAt(AT_FDCWD, (tree.RootPath() / "d").c_str());
}

TEST(THostileTreeTest, PathsPastPathMaxAreCountedWhole) {
  E2E::TTempTree tree;
  constexpr int levels = 300;
  const std::string name(40, 'd');  // 300 levels of 41 bytes: about three times PATH_MAX
  MakeDeepTree(tree.Root(), name, levels);

  // 32 descriptors: the walk holds a bounded few, never one per level.
  E2E::TRunOptions fewDescriptors;
  fewDescriptors.MaxOpenFiles = 32;
  const TRunResult r = RunNolvex({"-s", "-r=255", "*.txt"}, tree.Root(), fewDescriptors);
  SCOPED_TRACE(Trace(r));
  ExpectCleanEnd(r);
  EXPECT_EQ(Field(r.Out, "Processed files"), "256");
  EXPECT_EQ(Field(r.Out, "All lines"), "256");

  // A relative mask run from a current directory deeper than PATH_MAX (entered by a
  // descriptor: no path that long can be handed to chdir). A user-mode emulator answers
  // the program's getcwd from a path of its own, which cannot be that long: native only.
  if (!std::string_view(NOLVEX_EXE_LAUNCHER).empty()) {
    RemoveAt(AT_FDCWD, (tree.RootPath() / name).c_str());
    return;
  }
  constexpr int cwdLevel = 120;
  std::string deep = tree.Root();
  int fd = ::open(tree.Root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  for (int level = 0; level < cwdLevel; ++level) {
    const int next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::close(fd);
    ASSERT_GE(next, 0);
    fd = next;
    deep += "/" + name;
  }
  ASSERT_GT(deep.size(), static_cast<std::size_t>(PATH_MAX));
  const TRunResult below = RunNolvex({"-r=2", "*.txt"}, "/proc/self/fd/" + std::to_string(fd));
  ::close(fd);
  SCOPED_TRACE(Trace(below));
  ExpectCleanEnd(below);
  std::string expected = "Files: 3\n";
  for (int i = 0; i < 3; ++i) {
    expected += Block(i + 1, 3, deep + "/f.txt", " 2 bytes", 1, 0);
    deep += "/" + name;
  }
  EXPECT_EQ(E2E::MaskElapsed(below.Out), expected + Summary("-r=2 '*.txt'", 3, " 6 bytes", 3, 0));
  RemoveAt(AT_FDCWD, (tree.RootPath() / name).c_str());
}

TEST(THostileTreeTest, AwkwardNamesAreFoundShownAndQuotedAsTheyAre) {
  E2E::TTempTree tree;
  // In the walk's order: case-insensitive code point order of the names.
  const std::vector<std::string> names = {
      " sp .txt",        "-dash.txt",       "<color=red>x.txt", "[ab].txt", "a b.txt",
      "back\\slash.txt", "bad\xff\xfe.txt", "co:lon.txt",       "it's.txt", "new\nline.txt",
  };
  for (std::size_t i = 0; i < names.size(); ++i) tree.File("n/" + names[i], std::string(i + 1, '\n'));
  const std::string dir = (tree.RootPath() / "n").string();
  const int count = static_cast<int>(names.size());

  std::string expected = "Files: " + std::to_string(count) + "\n";
  int lines = 0;
  for (int i = 0; i < count; ++i) {
    expected += Block(i + 1, count, dir + "/" + names[i], Bytes(i + 1), i + 1, i + 1);
    lines += i + 1;
  }
  const TRunResult all = RunNolvex({"-r=0", "*"}, tree.RootPath() / "n");
  SCOPED_TRACE(Trace(all) + "\n--- tree ---\n" + tree.Listing());
  ExpectCleanEnd(all);
  EXPECT_EQ(E2E::MaskElapsed(all.Out), expected + Summary("-r=0 '*'", count, "55 bytes", lines, lines));

  // Named one by one after "--": each name is its own mask; "[[]" is the set holding "[".
  const TRunResult named = RunNolvex({"-r=0", "--", "-dash.txt", "[[]ab].txt", "back\\slash.txt", "bad\xff\xfe.txt",
                                      "co:lon.txt", "it's.txt", "new\nline.txt"},
                                     tree.RootPath() / "n");
  ExpectCleanEnd(named);
  const int order[] = {1, 3, 5, 6, 7, 8, 9};
  expected = "Files: 7\n";
  lines = 0;
  for (int i = 0; i < 7; ++i) {
    const int n = order[i];
    expected += Block(i + 1, 7, dir + "/" + names[n], Bytes(n + 1), n + 1, n + 1);
    lines += n + 1;
  }
  EXPECT_EQ(E2E::MaskElapsed(named.Out),
            expected + Summary("-r=0 -- -dash.txt '[[]ab].txt' 'back\\slash.txt' 'bad\xff\xfe.txt' co:lon.txt "
                               "'it'\\''s.txt' 'new\nline.txt'",
                               7, "46 bytes", lines, lines))
      << Trace(named);

  // Masks are trimmed, so a name with a leading blank is found only by a wildcard.
  const TRunResult blank = RunNolvex({"-r=0", " sp .txt"}, tree.RootPath() / "n");
  ExpectCleanEnd(blank);
  EXPECT_EQ(blank.Out, "No files found\n") << Trace(blank);
}

// On a terminal no control character of a name reaches it, in a block or in an error line;
// to a pipe the bytes are unchanged.
TEST(THostileTreeTest, NamesCannotDriveTheTerminal) {
  E2E::TTempTree tree;
  const std::string esc = "\x1b[31mred.txt",
                    c1 = "c1\xC2\x9B"
                         "2J.txt",
                    lf = "new\nline.txt";
  tree.File("n/" + esc, "1\n");
  tree.File("n/" + c1, "1\n");
  tree.File("n/" + lf, "1\n");
  const std::string dir = (tree.RootPath() / "n").string();
  auto coloured = [&](int index, const std::string& shown) {
    return "Processing file " + std::to_string(index) + " / 3: \x1b[93m" + dir + "/" + shown +
           "\x1b[0m\x1b[0m\nFile size:  2 bytes\nLines: 1\nBlank lines: 0\nNot blank lines: 1\n\n";
  };
  E2E::TRunOptions terminal;
  terminal.Terminal = true;
  const TRunResult onTerminal = RunNolvex({"-r=0", "*.txt"}, tree.RootPath() / "n", terminal);
  SCOPED_TRACE(Trace(onTerminal));
  EXPECT_EQ(onTerminal.Signal, 0);
  EXPECT_EQ(onTerminal.ExitCode, 0);
  std::string expected = "Files: 3\n";
  expected += coloured(1, "?[31mred.txt");
  expected += coloured(2, "c1?2J.txt");
  expected += coloured(3, "new?line.txt");
  expected += "Command line: " + E2E::NolvexPath();
  expected +=
      " -r=0 '*.txt'\nProcessed files: 3\nTotal size:  6 bytes\nElapsed time: <time>\nAll lines: 3\n"
      "All blank lines: 0\nAll not blank lines:\x1b[97m\x1b[44m 3 \x1b[0m\x1b[0m\n";
  EXPECT_EQ(E2E::MaskElapsed(onTerminal.Out), expected);

  const TRunResult piped = RunNolvex({"-r=0", "*.txt"}, tree.RootPath() / "n");
  ExpectCleanEnd(piped);
  EXPECT_EQ(E2E::MaskElapsed(piped.Out), "Files: 3\n" + Block(1, 3, dir + "/" + esc, " 2 bytes", 1, 0) +
                                             Block(2, 3, dir + "/" + c1, " 2 bytes", 1, 0) +
                                             Block(3, 3, dir + "/" + lf, " 2 bytes", 1, 0) +
                                             Summary("-r=0 '*.txt'", 3, " 6 bytes", 3, 0))
      << Trace(piped);
  // Colours forced into a pipe change nothing of a name.
  const TRunResult colouredPipe = RunNolvex({"--color=always", "-r=0", "*.txt"}, tree.RootPath() / "n");
  EXPECT_NE(colouredPipe.Out.find("\x1b[93m" + dir + "/" + esc + "\x1b[0m"), std::string::npos) << Trace(colouredPipe);

  // The error line that names a file is made safe too.
  const std::string title = "t\x1b]0;x\x07.txt";
  ::chmod(tree.File("e/" + title, "1\n").c_str(), 0);
  terminal.Unprivileged = true;
  const TRunResult refused = RunNolvex({"-r=0", "*.txt"}, tree.RootPath() / "e", terminal);
  const std::string shown = (tree.RootPath() / "e").string() + "/t?]0;x?.txt";
  EXPECT_EQ(refused.Out, "Files: 1\nProcessing file 1 / 1: \x1b[93m" + shown +
                             "\x1b[0m\x1b[0m\n"
                             "TFileOpenError: Unable to open file \"" +
                             shown + "\": Permission denied\n")
      << Trace(refused);
  EXPECT_EQ(refused.ExitCode, 1);
}

// A terminal that stops reading (Ctrl+S, a slow link) takes the output part by part; a
// signal then must still leave it uncoloured and end the run with that signal's status.
TEST(THostileTreeTest, SignalOnAStuckTerminalLeavesItUncoloured) {
  E2E::TTempTree tree;
  const std::string padding(120, 'n');  // about 300 bytes a block: far more than a terminal holds
  for (int i = 0; i < 2000; ++i) tree.File("t/" + padding + std::to_string(i) + ".txt", "1\n");
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    E2E::TRunOptions stuck;
    stuck.Terminal = true;
    stuck.SignalWhenBlocked = signal;
    const TRunResult r = RunNolvex({"*.txt"}, tree.RootPath() / "t", stuck);
    const std::string tail = r.Out.substr(r.Out.size() - std::min<std::size_t>(r.Out.size(), 200));
    SCOPED_TRACE(::testing::Message() << "signal " << signal << ", last bytes: " << ::testing::PrintToString(tail));
    EXPECT_EQ(r.Signal, signal);
    EXPECT_NE(r.Out.find("\nProcessing file 1 / 2 000: \x1b[93m"), std::string::npos);
    EXPECT_EQ(r.Out.find("Command line:"), std::string::npos);  // ended by the signal, not done
    EXPECT_TRUE(tail.size() >= 4 && tail.compare(tail.size() - 4, 4, "\x1b[0m") == 0);
  }
  // Without colours nothing is reset: not one escape byte.
  E2E::TRunOptions plain;
  plain.Terminal = true;
  plain.SignalWhenBlocked = SIGINT;
  const TRunResult never = RunNolvex({"--color=never", "*.txt"}, tree.RootPath() / "t", plain);
  EXPECT_EQ(never.Signal, SIGINT);
  EXPECT_NE(never.Out.find("\nProcessing file 1 / 2 000: "), std::string::npos);
  EXPECT_EQ(never.Out.find('\x1b'), std::string::npos);
}

TEST(THostileTreeTest, HundredThousandEntriesInOneDirectory) {
  E2E::TTempTree tree;
  // Hard links to two files outside the directory: an entry costs no inode, which halves
  // the time to build it.
  tree.File("one", "x\n");
  tree.File("empty", "");
  const fs::path dir = tree.Dir("big");
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  char name[32];
  for (int i = 0; i < 100000; ++i) {
    const bool text = i % 2 == 0;
    std::snprintf(name, sizeof name, text ? "f%06d.txt" : "g%06d.dat", i);
    ASSERT_EQ(::linkat(AT_FDCWD, (tree.RootPath() / (text ? "one" : "empty")).c_str(), fd, name, 0), 0) << name;
  }
  ::close(fd);

  struct TCase {
    std::vector<std::string> Args;
    const char* Files;
    const char* Lines;
  };
  const TCase cases[] = {
      {{"-s", "-r=0", "*"}, "100 000", "50 000"},
      {{"-s", "*.txt"}, "50 000", "50 000"},
      {{"-s", "-r=0", "?0999[89]?.*"}, "20", "10"},
  };
  for (const TCase& c : cases) {
    const TRunResult r = RunNolvex(c.Args, dir);
    SCOPED_TRACE(Trace(r));
    ExpectCleanEnd(r);
    EXPECT_EQ(Field(r.Out, "Processed files"), c.Files);
    EXPECT_EQ(Field(r.Out, "All lines"), c.Lines);
  }
}

TEST(THostileTreeTest, SpecialFilesNamedLikeTheMaskAreNeverOpened) {
  E2E::TTempTree tree;
  tree.File("a.txt", "1\n");
  ASSERT_EQ(::mkfifo((tree.RootPath() / "pipe.txt").c_str(), 0644), 0);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string sockPath = (tree.RootPath() / "sock.txt").string();
  ASSERT_LT(sockPath.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, sockPath.c_str(), sockPath.size() + 1);
  ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  fs::create_symlink("pipe.txt", tree.RootPath() / "link.txt");

  const TRunResult all = RunNolvex({"-r=0", "*.txt"}, tree.Root());
  ExpectCleanEnd(all);
  EXPECT_EQ(E2E::MaskElapsed(all.Out), "Files: 1\n" +
                                           Block(1, 1, (tree.RootPath() / "a.txt").string(), " 2 bytes", 1, 0) +
                                           Summary("-r=0 '*.txt'", 1, " 2 bytes", 1, 0))
      << Trace(all);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"pipe.txt", "sock.txt", "link.txt"}, {"-r=0", "/dev/null"}}) {
    const TRunResult none = RunNolvex(args, tree.Root());
    ExpectCleanEnd(none);
    EXPECT_EQ(none.Out, "No files found\n") << Trace(none);
  }
  ::close(sock);
}

}  // namespace
