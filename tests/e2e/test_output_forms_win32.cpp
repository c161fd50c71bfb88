// End-to-end on Windows: the json and csv forms, --keep-going and --color of nolvex.exe.
// JSON Lines end in LF and CSV rows in CR LF here as everywhere; "\" in names is escaped.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/win32/WinSupport.h"
#include "tests/e2e/Win32Runner.h"

using E2E::RunNolvex;
using E2E::Trace;
using E2E::TRunResult;
using E2E::TTempTree;

namespace {

// A path as a JSON string holds it: every "\" doubled.
std::string JsonPath(const std::string& path) { return std::regex_replace(path, std::regex(R"(\\)"), R"(\\)"); }

std::string MaskElapsedMs(const std::string& text) {
  return std::regex_replace(text, std::regex("\"elapsed_ms\":[0-9]+"), "\"elapsed_ms\":<ms>");
}

// "path" is the name below the mask's directory, with the native separator.
TEST(TOutputFormsWin32Test, JsonAndCsvForms) {
  TTempTree tree;
  const std::string a = tree.File("a.txt", "one\r\n\r\ntwo");
  const std::string b = tree.File("sub/b.txt", "");
  const TRunResult json = RunNolvex({"--format=json", "*.txt"}, tree.Root());
  SCOPED_TRACE(Trace(json, &tree));
  EXPECT_EQ(MaskElapsedMs(json.Out),
            "{\"type\":\"begin\",\"version\":1,\"files\":2}\n"
            "{\"type\":\"file\",\"index\":1,\"name\":\"" + JsonPath(a) +
                "\",\"path\":\"a.txt\",\"size\":10,\"lines\":3,\"blank_lines\":1,\"not_blank_lines\":2}\n"
                "{\"type\":\"file\",\"index\":2,\"name\":\"" + JsonPath(b) +
                "\",\"path\":\"sub\\\\b.txt\",\"size\":0,\"lines\":0,\"blank_lines\":0,\"not_blank_lines\":0}\n"
                "{\"type\":\"summary\",\"files\":2,\"size\":10,\"lines\":3,\"blank_lines\":1,\"not_blank_lines\":2,"
                "\"elapsed_ms\":<ms>,\"errors\":0}\n");
  EXPECT_EQ(json.ExitCode, 0);

  const TRunResult csv = RunNolvex({"--format=csv", "/s", "*.txt"}, tree.Root());
  EXPECT_EQ(csv.Out, "name,size,lines,blank_lines,not_blank_lines,path\r\n,10,3,1,2,\r\n") << Trace(csv, &tree);
  EXPECT_EQ(csv.ExitCode, 0);
}

// A file held open for writing cannot be opened: with -k it is reported and skipped.
TEST(TOutputFormsWin32Test, KeepGoingPastAFileHeldOpen) {
  TTempTree tree;
  tree.File("a.txt", "1\n");
  const std::string b = tree.File("b.txt", "x\n");
  tree.File("c.txt", "y\n\n");
  const Platform::Win32::THandle writer(::CreateFileW(E2E::ToWide(b).c_str(), GENERIC_WRITE,
                                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(writer.Valid()) << "CreateFileW failed: " << ::GetLastError();
  const std::string message =
      "Unable to open file \"" + b + "\": " + Platform::Win32::ErrorText(ERROR_SHARING_VIOLATION);

  const TRunResult json = RunNolvex({"--format=json", "-k", "*.txt", "-r=0"}, tree.Root());
  SCOPED_TRACE(Trace(json, &tree));
  EXPECT_NE(json.Out.find("{\"type\":\"error\",\"name\":\"" + JsonPath(b) +
                          "\",\"path\":\"b.txt\",\"kind\":\"TFileOpenError\""),
            std::string::npos);
  EXPECT_NE(json.Out.find("{\"type\":\"summary\",\"files\":2,\"size\":5,"), std::string::npos);
  EXPECT_NE(json.Out.find("\"errors\":1}\n"), std::string::npos);
  EXPECT_EQ(json.Err, "");
  EXPECT_EQ(json.ExitCode, 1);

  const TRunResult text = RunNolvex({"-s", "--keep-going", "*.txt", "-r=0"}, tree.Root());
  EXPECT_EQ(text.Err, "TFileOpenError: " + message + "\r\n") << Trace(text, &tree);
  EXPECT_NE(text.Out.find("Processed files: 2\r\n"), std::string::npos) << Trace(text, &tree);
  EXPECT_EQ(text.ExitCode, 1);
}

// Always: the colours travel as escape sequences into a pipe; never and auto send none there.
TEST(TOutputFormsWin32Test, ColorAlwaysReachesAPipe) {
  TTempTree tree;
  const std::string a = tree.File("a.txt", "1\n");
  const TRunResult always = RunNolvex({"--color=always", "a.txt", "-r=0"}, tree.Root());
  EXPECT_NE(always.Out.find("\x1b[93m" + a + "\x1b[0m"), std::string::npos) << Trace(always, &tree);
  for (const std::string choice : {"--color=auto", "--color=never"}) {
    const TRunResult r = RunNolvex({choice, "a.txt", "-r=0"}, tree.Root());
    EXPECT_EQ(r.Out.find('\x1b'), std::string::npos) << Trace(r, &tree);
    EXPECT_EQ(r.ExitCode, 0);
  }
}

}  // namespace
