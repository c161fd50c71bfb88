// End-to-end: --sum-reports. The reports of the parts of a tree, summed, print what one
// run over the whole tree prints (but the time, and the command line the text form shows),
// however the tree is split and however the sums are grouped; a report that cannot be
// summed ends the run naming its file and line.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/Runner.h"

namespace {

using E2E::RunNolvex;
using E2E::Trace;
using E2E::TRunResult;

// The parts that differ between the runs compared: the time, and the command line.
std::string MaskVarying(const std::string& out) {
  const std::string masked =
      std::regex_replace(E2E::MaskElapsed(out), std::regex("\"elapsed_ms\":[0-9]+"), "\"elapsed_ms\":0");
  return std::regex_replace(masked, std::regex("(^|\n)Command line: [^\n]*"), "$1Command line: -");
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A small tree of several languages, some files identical and some empty, so that rows
// of every kind meet in the sum; directories at several depths, two of them differing in
// case only, so that the table by directory has an order to keep.
std::vector<std::string> MakeTree(const E2E::TTempTree& tree) {
  const char* const contents[] = {"int a;\n\n// c\n",      "x = 1\n# c\n", "hello\n",        "",
                                  "/* a\n b */\nint b;\n", "\n\n",         "fn main() {}\n", "# title\n\ntext\n"};
  const char* const extensions[] = {".c", ".py", ".txt", ".c", ".c", ".txt", ".rs", ".md"};
  const char* const dirs[] = {"t/", "t/src/", "t/Doc/", "t/doc/", "t/src/x/", "t/lib/deep/er/", "t/d4/"};
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) {
    std::string name = dirs[i % 7];
    name.append("f").append(std::to_string(i)).append(extensions[i % 8]);
    tree.File(name, std::string(contents[(i * 3) % 8]) + std::string(static_cast<std::size_t>(i % 4), '\n'));
    names.push_back(name);
  }
  return names;
}

// The name of a file without its directories: an exclude mask for it alone.
std::string BaseName(const std::string& name) { return name.substr(name.rfind('/') + 1); }

// The parts are file lists, or (for the table by directory, whose rows name the mask's
// directory) the whole tree's mask with the other parts' files excluded.
TEST(TSumReportsTest, SumsOfRandomPartsEqualTheWholeRun) {
  const E2E::TTempTree tree;
  const std::vector<std::string> names = MakeTree(tree);
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{"-l", "-s"}, std::vector<std::string>{"-s"},
        std::vector<std::string>{"-l", "-s", "--by-dir=2"}, std::vector<std::string>{"-s", "--by-dir=1"}}) {
    const bool byDir = options.back().starts_with("--by-dir");
    std::vector<std::string> whole = options;
    whole.insert(whole.end(), {"t/*", "-r", "--format=json"});
    const TRunResult wholeJson = RunNolvex(whole, tree.Root());
    whole.back() = "--format=text";
    const TRunResult wholeText = RunNolvex(whole, tree.Root());
    whole.back() = "--format=csv";
    const TRunResult wholeCsv = RunNolvex(whole, tree.Root());
    ASSERT_EQ(wholeJson.ExitCode, 0) << Trace(wholeJson, &tree);
    if (byDir) {
      ASSERT_NE(wholeJson.Out.find("\"type\":\"directory\""), std::string::npos) << Trace(wholeJson, &tree);
    }
    for (unsigned seed = 1; seed <= 6; ++seed) {
      std::string label;
      for (const std::string& option : options) label += " " + option;
      SCOPED_TRACE("seed " + std::to_string(seed) + " with" + label);
      // Three parts: some may be empty, which a report of no files must survive.
      std::mt19937 random(seed);
      std::string lists[3];
      std::vector<std::string> excludes[3];
      for (const std::string& name : names) {
        const unsigned part = random() % 3;
        lists[part] += name + "\n";
        for (unsigned other = 0; other < 3; ++other)
          if (other != part) excludes[other].push_back("--exclude=" + BaseName(name));
      }
      std::vector<std::string> reports;
      for (int part = 0; part < 3; ++part) {
        const std::string list = "list" + std::to_string(part);
        WriteText(tree.Path(list), lists[part]);
        std::vector<std::string> args = options;
        if (byDir) {
          args.insert(args.end(), excludes[part].begin(), excludes[part].end());
          args.insert(args.end(), {"t/*", "-r", "--format=json"});
        } else {
          args.insert(args.end(), {"--files-from=" + list, "--format=json"});
        }
        const TRunResult report = RunNolvex(args, tree.Root());
        ASSERT_EQ(report.ExitCode, 0) << Trace(report, &tree);
        reports.push_back("part" + std::to_string(part) + ".json");
        WriteText(tree.Path(reports.back()), report.Out);
      }
      // (part0 + part1) + part2, written as a report itself and summed again.
      const TRunResult firstTwo = RunNolvex({"--sum-reports", "--format=json", reports[0], reports[1]}, tree.Root());
      WriteText(tree.Path("first-two.json"), firstTwo.Out);
      for (const std::string& form : {std::string("json"), std::string("text"), std::string("csv")}) {
        const TRunResult& expected = form == "json" ? wholeJson : form == "text" ? wholeText : wholeCsv;
        const TRunResult flat =
            RunNolvex({"--sum-reports", "--format=" + form, reports[0], reports[1], reports[2]}, tree.Root());
        const TRunResult grouped =
            RunNolvex({"--sum-reports", "--format=" + form, "first-two.json", reports[2]}, tree.Root());
        EXPECT_EQ(MaskVarying(flat.Out), MaskVarying(expected.Out)) << Trace(flat, &tree);
        EXPECT_EQ(MaskVarying(grouped.Out), MaskVarying(expected.Out)) << Trace(grouped, &tree);
        EXPECT_EQ(flat.ExitCode, 0);
        EXPECT_EQ(grouped.ExitCode, 0);
      }
    }
  }
}

TEST(TSumReportsTest, ElapsedTimeIsTheSumAndEachFormReadsTheSame) {
  const E2E::TTempTree tree;
  const std::string begin = "{\"type\":\"begin\",\"version\":1,\"files\":2}\n";
  const std::string c =
      "{\"type\":\"language\",\"language\":\"C\",\"files\":2,\"lines\":7,\"code\":4,\"comments\":2,"
      "\"blanks\":1}\n";
  const std::string summary =
      "{\"type\":\"summary\",\"files\":2,\"size\":1500,\"lines\":7,\"blank_lines\":1,"
      "\"not_blank_lines\":6,\"elapsed_ms\":1250,\"errors\":0}\n";
  WriteText(tree.Path("a.json"), begin + c + summary);
  // Two reports in one file, as `cat` joins them.
  WriteText(tree.Path("b.json"), begin + c + summary + begin + c + summary);
  struct TFormCase {
    const char* Format;
    std::string Out;
  };
  const TFormCase cases[] = {
      {"--format=json",
       "{\"type\":\"begin\",\"version\":1,\"files\":6}\n"
       "{\"type\":\"language\",\"language\":\"C\",\"files\":6,\"lines\":21,\"code\":12,\"comments\":6,\"blanks\":3}\n"
       "{\"type\":\"summary\",\"files\":6,\"size\":4500,\"lines\":21,\"blank_lines\":3,\"not_blank_lines\":18,"
       "\"elapsed_ms\":3750,\"errors\":0}\n"},
      {"--format=csv",
       "name,size,lines,blank_lines,not_blank_lines,language,code,comments,blanks,path\r\n"
       ",,21,,,C,12,6,3,\r\n"
       ",4500,21,3,18,,12,6,3,\r\n"},
      {"--format=text",
       "Processed files: 6\nTotal size: 4.39 KB\nElapsed time: 00:00:03.750\nAll lines: 21\n"
       "All blank lines: 3\nAll not blank lines: 18 \n"
       "Language         Files      Lines       Code   Comments     Blanks\n"
       "C                    6         21         12          6          3\n"
       "Total                6         21         12          6          3\n"},
  };
  for (const TFormCase& form : cases) {
    SCOPED_TRACE(form.Format);
    const TRunResult r = RunNolvex({"--sum-reports", form.Format, "a.json", "b.json"}, tree.Root());
    std::string out = r.Out;
    if (out.starts_with("Command line: ")) out.erase(0, out.find('\n') + 1);
    EXPECT_EQ(out, form.Out) << Trace(r, &tree);
    EXPECT_EQ(r.ExitCode, 0);
  }
}

// Skipped files are reported again, and the sum exits as their run did.
TEST(TSumReportsTest, SkippedErrorsAreReportedAgain) {
  const E2E::TTempTree tree;
  // A sum of one report is that report again, its error with its path.
  const std::string report =
      "{\"type\":\"begin\",\"version\":1,\"files\":1}\n"
      "{\"type\":\"error\",\"name\":\"/x/s.c\",\"path\":\"s.c\",\"kind\":\"TFileOpenError\",\"message\":"
      "\"Unable to open file \\\"/x/s.c\\\": Permission denied\"}\n"
      "{\"type\":\"summary\",\"files\":0,\"size\":0,\"lines\":0,\"blank_lines\":0,\"not_blank_lines\":0,"
      "\"elapsed_ms\":0,\"errors\":1}\n";
  WriteText(tree.Path("k.json"), report);
  const TRunResult json = RunNolvex({"--sum-reports", "--format=json", "k.json"}, tree.Root());
  EXPECT_EQ(json.Out, report) << Trace(json, &tree);
  EXPECT_EQ(json.ExitCode, 1);
  const TRunResult text = RunNolvex({"--sum-reports", "k.json"}, tree.Root());
  EXPECT_EQ(text.Err, "TFileOpenError: Unable to open file \"/x/s.c\": Permission denied\n") << Trace(text, &tree);
  EXPECT_EQ(text.ExitCode, 1);
}

TEST(TSumReportsTest, AReportThatCannotBeSummedEndsTheRun) {
  const E2E::TTempTree tree;
  WriteText(tree.Path("good.json"),
            "{\"type\":\"begin\",\"version\":1,\"files\":0}\n"
            "{\"type\":\"summary\",\"files\":0,\"size\":0,\"lines\":0,\"blank_lines\":0,"
            "\"not_blank_lines\":0,\"elapsed_ms\":0,\"errors\":0}\n");
  WriteText(tree.Path("v2.json"), "{\"type\":\"begin\",\"version\":2,\"files\":0}\n");
  const TRunResult text = RunNolvex({"--sum-reports", "good.json", "v2.json"}, tree.Root());
  EXPECT_EQ(text.Out,
            "TReportError: Report \"v2.json\", line 1: the schema version is 2, this program reads version 1\n")
      << Trace(text, &tree);
  EXPECT_EQ(text.ExitCode, 1);
  const TRunResult json = RunNolvex({"--sum-reports", "--format=json", "missing.json"}, tree.Root());
  EXPECT_EQ(json.Out,
            "{\"type\":\"error\",\"name\":\"\",\"path\":\"\",\"kind\":\"TReportError\",\"message\":\"Unable to read "
            "report \\\"missing.json\\\": No such file or directory\"}\n")
      << Trace(json, &tree);
  EXPECT_EQ(json.ExitCode, 1);
  const TRunResult none = RunNolvex({"--sum-reports", "-s"}, tree.Root());
  EXPECT_EQ(none.ExitCode, 2) << Trace(none, &tree);
}

}  // namespace
