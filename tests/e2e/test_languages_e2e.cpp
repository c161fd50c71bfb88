// End-to-end: -l/--languages on a small tree, whole outputs compared byte for byte: the
// per-file split, the table by language after the summary, -s, and detection by name and
// by the first line.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/Runner.h"

namespace {

using E2E::RunNolvex;
using E2E::Trace;
using E2E::TRunResult;

// Fits four-file runs only, as the "/ 4" is fixed. blank counts empty lines, while blanks counts
// lines of nothing but white space, so a line of two spaces raises blanks and leaves blank alone.
// Code, comments and blanks together must give lines.
std::string Block(int index, const std::string& name, const std::string& size, int lines, int blank,
                  const std::string& language, int code, int comments, int blanks) {
  return "Processing file " + std::to_string(index) + " / 4: " + name + "\nFile size: " + size +
         "\nLines: " + std::to_string(lines) + "\nBlank lines: " + std::to_string(blank) +
         "\nNot blank lines: " + std::to_string(lines - blank) + "\nLanguage: " + language +
         "\nCode lines: " + std::to_string(code) + "\nComment lines: " + std::to_string(comments) +
         "\nBlank lines (white space): " + std::to_string(blanks) + "\n\n";
}

// The sums of the four files in the first test: C holds a.c and b.h, 3 + 2 = 5 lines, and the
// total is 5 + 3 + 3 = 11. Rows go by falling code lines; C and Other tie at 2 and stand by name.
// Changing a file of that test means changing its row and the Total row here.
const std::string Table =
    "Language         Files      Lines       Code   Comments     Blanks\n"
    "C                    2          5          2          2          1\n"
    "Other                1          3          2          0          1\n"
    "Python               1          3          0          3          0\n"
    "Total                4         11          4          5          2\n";

// Mixes three kinds of line end, so that the size, the line count and the split are checked
// together. The -s run must repeat the same totals and table, with the "Files:" line and the
// blocks gone.
TEST(TNolvexLanguagesTest, PrintsTheSplitOfEachFileAndTheTable) {
  E2E::TTempTree tree;
  // 16 + 4 + 7 = 27 bytes. The first line has code before its comment and counts as code. The
  // second holds two spaces, so it is a white-space line but not a blank one, and the last counts
  // as a line without an end.
  tree.File("a.c", "int a; /* b */\r\n  \r\n/* c */");        // CR LF, a white-space line, no final LF
  // Each CR ends a line here: 5 + 7 = 12 bytes and two lines, one comment and one code. Nothing in
  // it speaks for C++, so the .h file is expected as C.
  tree.File("b.h", "// x\rint y;\r");                         // CR only
  // The first line and both docstring lines are expected as comments, which leaves Python with 3
  // comment lines and no code.
  tree.File("run", "#!/usr/bin/env python3\n'''doc\n'''\n");  // detected by its first line
  // Other has no comment syntax, so the "//" line is code. The tab line goes to the white-space
  // count only.
  tree.File("notes", "text\n\t\n// not a comment in Other\n");
  const std::string root = tree.Root();
  const std::string exe = E2E::NolvexPath();

  // The option after the mask is still taken as an option, and the summary's command line repeats
  // the arguments in the order given, with the mask quoted.
  const TRunResult r = RunNolvex({"-l", "*", "-r=0"}, tree.Root());
  SCOPED_TRACE(Trace(r));
  EXPECT_EQ(E2E::MaskElapsed(r.Out),
            "Files: 4\n" + Block(1, root + "/a.c", "27 bytes", 3, 0, "C", 1, 1, 1) +
                Block(2, root + "/b.h", "12 bytes", 2, 0, "C", 1, 1, 0) +
                Block(3, root + "/notes", "33 bytes", 3, 0, "Other", 2, 0, 1) +
                Block(4, root + "/run", "34 bytes", 3, 0, "Python", 0, 3, 0) + "Command line: " + exe +
                " -l '*' -r=0\nProcessed files: 4\nTotal size: 106 bytes\nElapsed time: <time>\nAll lines: 11\n"
                "All blank lines: 0\nAll not blank lines: 11 \n" +
                Table);
  EXPECT_EQ(r.ExitCode, 0);

  // The long spelling must give the same table as -l, and the command line must show it as typed,
  // not shortened.
  const TRunResult silent = RunNolvex({"--languages", "-s", "*", "-r=0"}, tree.Root());
  EXPECT_EQ(E2E::MaskElapsed(silent.Out), "Command line: " + exe +
                                              " --languages -s '*' -r=0\nProcessed files: 4\nTotal size: 106 bytes\n"
                                              "Elapsed time: <time>\nAll lines: 11\nAll blank lines: 0\n"
                                              "All not blank lines: 11 \n" +
                                              Table)
      << Trace(silent);
  EXPECT_EQ(silent.ExitCode, 0);
}

// Numbers are shown in groups of three, so 1234567 becomes "1 234 567", nine characters. That
// leaves two blanks to the column before it, under a header spaced as in Table.
TEST(TNolvexLanguagesTest, WideNumbersWidenTheirColumns) {
  E2E::TTempTree tree;
  std::string big;
  for (int i = 0; i < 1234567; ++i) big += "x\n";
  tree.File("big.json", big);
  const TRunResult r = RunNolvex({"-l", "-s", "big.json", "-r=0"}, tree.Root());
  SCOPED_TRACE(Trace(r));
  const std::string out = E2E::MaskElapsed(r.Out);
  const std::string expected =
      "Language         Files      Lines       Code   Comments     Blanks\n"
      "JSON                 1  1 234 567  1 234 567          0          0\n"
      "Total                1  1 234 567  1 234 567          0          0\n";
  // Without this stop, a shorter output would make the unsigned difference below wrap to a huge
  // position, and substr would throw instead of giving a readable failure.
  ASSERT_GE(out.size(), expected.size());
  // Only the end of the output is compared, so the summary lines before the table are free to
  // vary.
  EXPECT_EQ(out.substr(out.size() - expected.size()), expected);
}

// The option is kept out of the short help but must be found in the full one, as the first entry
// below its heading. A value given to it is a command-line error with exit code 2.
TEST(TNolvexLanguagesTest, HiddenFromHelpListedByHelpAllAndTakesNoValue) {
  E2E::TTempTree tree;
  const TRunResult help = RunNolvex({"-h"}, tree.Root());
  const TRunResult all = RunNolvex({"--help-all"}, tree.Root());
  EXPECT_EQ(help.Out.find("languages"), std::string::npos) << Trace(help);
  // The leading line feed ties the heading to the start of a line, and the unbroken text ties the
  // option to the place right after it.
  EXPECT_NE(all.Out.find(
                "\nCounting:\n  -l, --languages           Split each file's lines into code, comment and blank lines "
                "by language.\n"),
            std::string::npos)
      << Trace(all);
  const TRunResult bad = RunNolvex({"--languages=yes", "a"}, tree.Root());
  EXPECT_EQ(bad.ExitCode, 2) << Trace(bad);
  EXPECT_TRUE(bad.Out.starts_with("languages - Option does not accept value  (Position: 1)\n")) << Trace(bad);
}

// -l with the forms for scripts: the fields and objects of each, with and without -s.
TEST(TNolvexLanguagesTest, JsonAndCsvCarryTheSplit) {
  // a.c has 12 + 1 = 13 bytes and b,x.py has 4, hence the size of 17 and the 3 lines in the totals
  // below.
  E2E::TTempTree tree;
  tree.File("a.c", "int a; // b\n\n");
  tree.File("b,x.py", "# c\n");  // a name that csv must quote
  const std::string root = tree.Root();
  // The middle part of a file object: the rows below put the type and index before it and the
  // language fields after it. "name" carries the start directory and "path" does not.
  const std::string fileA = "\"name\":\"" + root +
                            "/a.c\",\"path\":\"a.c\",\"size\":13,\"lines\":2,\"blank_lines\":1,"
                            "\"not_blank_lines\":1";
  const std::string fileB = "\"name\":\"" + root +
                            "/b,x.py\",\"path\":\"b,x.py\",\"size\":4,\"lines\":1,"
                            "\"blank_lines\":0,\"not_blank_lines\":1";
  // The common end of both json outputs. With -s the file objects go, while the language objects
  // and the summary stay, so one text serves both rows.
  const std::string languages =
      "{\"type\":\"language\",\"language\":\"C\",\"files\":1,\"lines\":2,\"code\":1,\"comments\":0,\"blanks\":1}\n"
      "{\"type\":\"language\",\"language\":\"Python\",\"files\":1,\"lines\":1,\"code\":0,\"comments\":1,\"blanks\":0}\n"
      "{\"type\":\"summary\",\"files\":2,\"size\":17,\"lines\":3,\"blank_lines\":1,\"not_blank_lines\":2,"
      "\"elapsed_ms\":<ms>,\"errors\":0}\n";
  struct TRow {
    std::vector<std::string> Args;
    std::string Out;
  };
  // The csv forms differ in more than length: without -s there is a row per file and no totals
  // row. With -s, fields that do not apply to a language stay empty, such as name, size and path,
  // so that the column count holds.
  const TRow rows[] = {
      {{"-l", "--format=json", "*", "-r=0"},
       "{\"type\":\"begin\",\"version\":1,\"files\":2}\n{\"type\":\"file\",\"index\":1," + fileA +
           ",\"language\":\"C\",\"code\":1,\"comments\":0,\"blanks\":1}\n{\"type\":\"file\",\"index\":2," + fileB +
           ",\"language\":\"Python\",\"code\":0,\"comments\":1,\"blanks\":0}\n" + languages},
      {{"-s", "--format=json", "-l", "*", "-r=0"}, "{\"type\":\"begin\",\"version\":1,\"files\":2}\n" + languages},
      {{"--format=csv", "-l", "*", "-r=0"},
       "name,size,lines,blank_lines,not_blank_lines,language,code,comments,blanks,path\r\n" + root +
           "/a.c,13,2,1,1,C,1,0,1,a.c\r\n\"" + root + "/b,x.py\",4,1,0,1,Python,0,1,0,\"b,x.py\"\r\n"},
      // A row per language (what the table holds), then the totals.
      {{"--format=csv", "-l", "-s", "*", "-r=0"},
       "name,size,lines,blank_lines,not_blank_lines,language,code,comments,blanks,path\r\n,,2,,,C,1,0,1,\r\n"
       ",,1,,,Python,0,1,0,\r\n,17,3,1,2,,1,1,1,\r\n"},
  };
  for (const TRow& row : rows) {
    const TRunResult r = RunNolvex(row.Args, tree.Root());
    SCOPED_TRACE(Trace(r));
    std::string out = r.Out;
    // The run time differs from run to run, so its number is replaced by a mark before comparing.
    // The csv outputs have no such key and pass through untouched.
    const auto ms = out.find("\"elapsed_ms\":");
    if (ms != std::string::npos) {
      const auto end = out.find(',', ms);
      // The key with its quotes and colon is 13 characters long, so the number runs from ms + 13
      // up to the comma before "errors".
      out.replace(ms + 13, end - ms - 13, "<ms>");
    }
    EXPECT_EQ(out, row.Out);
    EXPECT_EQ(r.ExitCode, 0);
  }
}

}  // namespace

namespace {

// Binary files and version-control metadata with -l: a PNG-like file and an executable
// are "Binary" (their lines in the Lines column only), a UTF-16 text with its mark is
// classified, .git/.hg/.svn/CVS are not entered; without -l all of it is counted as before.
TEST(TNolvexLanguagesTest, BinaryFilesAndVersionControlDirectories) {
  // Eight files are built, four of them inside metadata directories. With -l the other four are
  // processed: 17 + 12 + 14 + 7 = 50 bytes and 4 + 2 + 2 + 1 = 9 lines.
  E2E::TTempTree tree;
  // The length is given because the text holds NUL bytes, at which a plain C string would end.
  // Line feeds end its first, second and fourth lines and a lone CR its third, which makes 4 of
  // the 6 Binary lines.
  tree.File("logo.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\n", 17));
  // The literal is split after \x7f because E is a hexadecimal digit and would be read as part of
  // the escape. The second of its two lines is empty and is the one blank line of the summary.
  tree.File("tool", std::string("\x7f"
                                "ELF\x02\x01\x01\0\0\0\n\n",
                                12));
  // Two bytes of mark and six characters of two bytes each. Its NUL bytes must not make it Binary:
  // it is expected as one comment line and one code line of Python.
  tree.File("u.py", std::string("\xFF\xFE#\0 \0c\0\n\0x\0\n\0", 14));
  tree.File("a.c", "int a;\n");
  // These four would change the table if they were entered; .hg/store/x.c, for one, would raise
  // the C row to 2 files. Two of them lie below sub, so the rule must hold at deeper levels too.
  tree.File(".git/hooks/pre-commit.sample", "#!/bin/sh\necho\n");
  tree.File(".hg/store/x.c", "int x;\n");
  tree.File("sub/.svn/entries", "x\n");
  tree.File("sub/CVS/Root", "x\n");
  const std::string exe = E2E::NolvexPath();

  const TRunResult l = RunNolvex({"-l", "-s", "*"}, tree.Root());
  // In the Total row the classes give 2 + 1 + 0 = 3 against 9 lines. The gap of 6 is the Binary
  // row, whose lines belong to no class.
  EXPECT_EQ(E2E::MaskElapsed(l.Out), "Command line: " + exe +
                                         " -l -s '*'\nProcessed files: 4\nTotal size: 50 bytes\nElapsed time: <time>\n"
                                         "All lines: 9\nAll blank lines: 1\nAll not blank lines: 8 \n"
                                         "Language         Files      Lines       Code   Comments     Blanks\n"
                                         "C                    1          1          1          0          0\n"
                                         "Python               1          2          1          1          0\n"
                                         "Binary               2          6          0          0          0\n"
                                         "Total                4          9          2          1          0\n")
      << Trace(l);
  EXPECT_EQ(l.ExitCode, 0);

  // Leaving out metadata directories is tied to -l: here the same mask finds 4 + 4 = 8 files.
  const TRunResult plain = RunNolvex({"-s", "*"}, tree.Root());
  EXPECT_NE(plain.Out.find("Processed files: 8\n"), std::string::npos) << Trace(plain);
}

// --list-languages: no mask needed, exit 0, one language a line in each form.
TEST(TNolvexLanguagesTest, ListLanguagesInEachForm) {
  // Compares the same list in three forms. Their order of fields differs: aliases come last in
  // text and csv, but right after the name in json.
  E2E::TTempTree tree;
  const TRunResult text = RunNolvex({"--list-languages"}, tree.Root());
  SCOPED_TRACE(Trace(text));
  EXPECT_EQ(text.ExitCode, 0);
  EXPECT_TRUE(text.Out.starts_with("1C Enterprise: .bsl .os\n2-Dimensional Array: .2da\n"));
  EXPECT_NE(text.Out.find("\nCMake: .cmake .cmake.in; filenames CMakeLists.txt\n"), std::string::npos);
  // A line holds every group a language has, in this order.
  const std::size_t shell = text.Out.find("\nShell: .sh .bash ");
  // The position is used for cutting out the line below, so a missing entry has to stop the test
  // here.
  ASSERT_NE(shell, std::string::npos);
  // The position found is that of the line feed before "Shell", so the line starts one further on,
  // and the search for its end must start there as well.
  const std::string shellLine = text.Out.substr(shell + 1, text.Out.find('\n', shell + 1) - shell - 1);
  // A group that is not found gives npos, the largest value, so a missing filenames or
  // interpreters group fails one of these two comparisons.
  EXPECT_LT(shellLine.find("; filenames .bashrc "), shellLine.find("; interpreters sh bash "));
  EXPECT_LT(shellLine.find("; interpreters sh bash "), shellLine.find("; aliases "));

  // -s and -l are given as well and must not matter: the output starts with a language object, not
  // with the "begin" object of a count.
  const TRunResult json = RunNolvex({"--format=json", "--list-languages", "-s", "-l"}, tree.Root());
  EXPECT_EQ(json.ExitCode, 0) << Trace(json);
  EXPECT_TRUE(
      json.Out.starts_with("{\"type\":\"language_info\",\"name\":\"1C Enterprise\",\"aliases\":[],"
                           "\"extensions\":[\"bsl\",\"os\"],\"filenames\":[],\"interpreters\":[]}\n"))
      << Trace(json);
  EXPECT_NE(json.Out.find("\n{\"type\":\"language_info\",\"name\":\"C++\",\"aliases\":[\"cpp\",\"c++\"],"),
            std::string::npos);

  // A mask beside the option neither starts a search nor causes an error. In csv, several values
  // share one field with blanks between them, and an empty group leaves an empty field.
  const TRunResult csv = RunNolvex({"--list-languages", "--format=csv", "ignored-mask"}, tree.Root());
  EXPECT_EQ(csv.ExitCode, 0) << Trace(csv);
  EXPECT_TRUE(csv.Out.starts_with("name,extensions,filenames,interpreters,aliases\r\n1C Enterprise,bsl os,,,\r\n"))
      << Trace(csv);
  EXPECT_NE(csv.Out.find("\r\nApacheConf,apacheconf vhost,.htaccess httpd.conf apache2.conf,,apache aconf\r\n"),
            std::string::npos);

  // The same count of languages in every form (csv has its header more).
  auto lines = [](const std::string& out) { return std::count(out.begin(), out.end(), '\n'); };
  // Text and json have one line per language, so equal counts of line feeds mean equal counts of
  // languages.
  EXPECT_EQ(lines(text.Out), lines(json.Out));
  EXPECT_EQ(lines(text.Out) + 1, lines(csv.Out));
  EXPECT_GE(lines(text.Out), 200);
}

// A --lang-map value without "=" or with an unknown name is the parser's value error.
TEST(TNolvexLanguagesTest, LangMapValueErrors) {
  E2E::TTempTree tree;
  // The last two have a "=" and still fail: "=C" has no pattern before it, and "Other" is refused
  // as a target although the table uses that name for a row.
  for (const char* value : {"*.h", "*.h=nope", "=C", "*.h=Other"}) {
    const TRunResult r = RunNolvex({"-l", std::string("--lang-map=") + value, "*"}, tree.Root());
    SCOPED_TRACE(Trace(r));
    EXPECT_EQ(r.ExitCode, 2);
    // The position counts arguments from 1, and -l is the first, so the mapping is reported at 2.
    EXPECT_TRUE(r.Out.starts_with("lang-map - Invalid value \"" + std::string(value) + "\"  (Position: 2)\n\nUsage: "));
    EXPECT_NE(r.Out.find("\nTry \""), std::string::npos);
  }
  // The value may also follow as an argument of its own, and "c++" in small letters is accepted.
  // The tree is empty, so x.h matches nothing and exit code 0 shows just that the command line was
  // good.
  const TRunResult spaced = RunNolvex({"-l", "--lang-map", "*.h=c++", "-s", "x.h"}, tree.Root());
  EXPECT_EQ(spaced.ExitCode, 0) << Trace(spaced);
}

// --annotate: a Binary file's lines without text, a docstring's lines by their end, a
// UTF-16 text decoded; the classes are those the table then sums.
TEST(TNolvexLanguagesTest, AnnotateShowsEachLinesClass) {
  // The three files cover the forms an annotated line can take: with text, with an empty text
  // after the colon, and Binary with neither colon nor text.
  E2E::TTempTree tree;
  // The empty third line lies inside the docstring and is still blank, not a comment: 1 code, 2
  // comment and 1 blank line.
  tree.File("a.py", "x = 1\n\"\"\"doc\n\n\"\"\"\n");
  tree.File("b.bin", std::string("a\0\nb", 4));
  // One character and a CR LF after the mark. It must come out as the two UTF-8 bytes C3 A9,
  // without the line end.
  tree.File("u.txt", std::string("\xFF\xFE\xE9\0\r\0\n\0", 8));
  const std::string root = tree.Root();
  const TRunResult r = RunNolvex({"--annotate", "*"}, tree.Root());
  SCOPED_TRACE(Trace(r));
  const std::string out = E2E::MaskElapsed(r.Out);
  // The class is padded to seven characters, the length of "comment", so that the languages line
  // up. The command line follows the last annotated line directly, with no file blocks between.
  EXPECT_TRUE(out.starts_with("Files: 3\n" + root + "/a.py:1: code    Python: x = 1\n" + root +
                              "/a.py:2: comment Python: \"\"\"doc\n" + root + "/a.py:3: blank   Python:\n" + root +
                              "/a.py:4: comment Python: \"\"\"\n" + root + "/b.bin:1: binary  Binary\n" + root +
                              "/b.bin:2: binary  Binary\n" + root +
                              "/u.txt:1: code    Text: \xC3\xA9\n"
                              "Command line: "));
  EXPECT_TRUE(
      out.ends_with("Language         Files      Lines       Code   Comments     Blanks\n"
                    "Python               1          4          1          2          1\n"
                    "Text                 1          1          1          0          0\n"
                    "Binary               1          2          0          0          0\n"
                    "Total                3          7          2          2          1\n"));
  EXPECT_EQ(r.ExitCode, 0);

  // json: a text that is not UTF-8 keeps its bytes beside, a Binary line has no text.
  tree.File("bad.c", "a\xff\n");
  // bad.c comes first in the output although b.bin sorts before it by name: the files follow the
  // order of the masks.
  const TRunResult json = RunNolvex({"--annotate", "--format=json", "bad.c", "b.bin"}, tree.Root());
  // Line objects come before the file object they add up to. The byte FF is no UTF-8, so "text"
  // shows the replacement character EF BF BD, and "text_bytes" keeps the real bytes 61 FF in
  // Base64, "Yf8=", without the line end.
  EXPECT_TRUE(
      json.Out.starts_with("{\"type\":\"begin\",\"version\":1,\"files\":2}\n"
                           "{\"type\":\"line\",\"index\":1,\"name\":\"" +
                           root +
                           "/bad.c\",\"line\":1,\"class\":\"code\","
                           "\"language\":\"C\",\"text\":\"a\xEF\xBF\xBD\",\"text_bytes\":\"Yf8=\"}\n"
                           "{\"type\":\"file\",\"index\":1,\"name\":\"" +
                           root +
                           "/bad.c\",\"path\":\"bad.c\",\"size\":3,\"lines\":1,\"blank_lines\":0,"
                           "\"not_blank_lines\":1,\"language\":\"C\",\"code\":1,\"comments\":0,\"blanks\":0}\n"
                           "{\"type\":\"line\",\"index\":2,\"name\":\"" +
                           root +
                           "/b.bin\",\"line\":1,\"class\":\"binary\","
                           "\"language\":\"Binary\"}\n"
                           "{\"type\":\"line\",\"index\":2,\"name\":\"" +
                           root +
                           "/b.bin\",\"line\":2,\"class\":\"binary\","
                           "\"language\":\"Binary\"}\n"))
      << Trace(json);
}

// A shared extension decided by content, byte for byte: each .h file's block and the table,
// --annotate's lines, and a diff by class agree on it.
TEST(TNolvexLanguagesTest, SharedExtensionDecidedByContent) {
  // The two headers share an extension and differ in content: "namespace" and "class" make one
  // C++, while the other has no such mark and stays C.
  E2E::TTempTree tree;
  tree.File("cpp.h", "// A header\nnamespace a {\nclass B;\n}\n");
  tree.File("c.h", "/* A header */\nint f(void);\n\n");
  const std::string root = tree.Root();
  const TRunResult r = RunNolvex({"-l", "*.h"}, root);
  SCOPED_TRACE(Trace(r));
  const std::string out = E2E::MaskElapsed(r.Out);
  // The start and the end of the output are compared apart, which leaves out the summary lines
  // between. The empty line of c.h counts both as blank and as white space.
  EXPECT_TRUE(
      out.starts_with("Files: 2\n"
                      "Processing file 1 / 2: " +
                      root +
                      "/c.h\n"
                      "File size: 29 bytes\n"
                      "Lines: 3\n"
                      "Blank lines: 1\n"
                      "Not blank lines: 2\n"
                      "Language: C\n"
                      "Code lines: 1\n"
                      "Comment lines: 1\n"
                      "Blank lines (white space): 1\n"
                      "\n"
                      "Processing file 2 / 2: " +
                      root +
                      "/cpp.h\n"
                      "File size: 37 bytes\n"
                      "Lines: 4\n"
                      "Blank lines: 0\n"
                      "Not blank lines: 4\n"
                      "Language: C++\n"
                      "Code lines: 3\n"
                      "Comment lines: 1\n"
                      "Blank lines (white space): 0\n"
                      "\n"
                      "Command line: "));
  // The table goes by code lines, 3 against 1, so C++ stands first here although the block of c.h
  // is printed first.
  EXPECT_TRUE(
      out.ends_with("Language         Files      Lines       Code   Comments     Blanks\n"
                    "C++                  1          4          3          1          0\n"
                    "C                    1          3          1          1          1\n"
                    "Total                2          7          4          2          1\n"));
  EXPECT_EQ(r.ExitCode, 0);

  const TRunResult annotated = RunNolvex({"--annotate", "cpp.h"}, root);
  EXPECT_NE(annotated.Out.find(root + "/cpp.h:2: code    C++: namespace a {\n"), std::string::npos) << Trace(annotated);

  E2E::TTempTree old;
  // The old copy lacks the "class B;" line, which makes the file modified, but keeps the namespace
  // line, so both sides are C++.
  old.File("cpp.h", "// A header\nnamespace a {\n}\n");
  const TRunResult diff = RunNolvex({"-l", "--format=json", "--diff=" + old.Root(), "cpp.h"}, root);
  EXPECT_NE(diff.Out.find("\"status\":\"modified\""), std::string::npos) << Trace(diff);
  EXPECT_NE(diff.Out.find("\"language\":\"C++\""), std::string::npos) << Trace(diff);
  // The closing quote keeps "C++" from matching, so this fails only if something in the diff was
  // taken for plain C.
  EXPECT_EQ(diff.Out.find("\"language\":\"C\""), std::string::npos) << Trace(diff);
}

// Each file's language by its path, from -l's json file objects.
std::map<std::string, std::string> LanguagesByPath(const std::string& json) {
  // Works line by line, as the json output holds one object a line; text after the last line feed
  // is not read. Objects of another type, such as "language" or "summary", do not match and are
  // skipped.
  std::map<std::string, std::string> languages;
  // A value is read up to the next quote, so the paths used with it must hold no character that
  // json escapes.
  const std::regex file("\"type\":\"file\".*\"path\":\"([^\"]*)\".*\"language\":\"([^\"]*)\"");
  std::smatch match;
  std::size_t start = 0;
  for (std::size_t end; (end = json.find('\n', start)) != std::string::npos; start = end + 1) {
    // The match refers into this string and does not copy it, so the line needs a variable that
    // lives until both groups are stored.
    const std::string line = json.substr(start, end - start);
    if (std::regex_search(line, match, file)) languages[match[1]] = match[2];
  }
  return languages;
}

}  // namespace

// --include-lang and --exclude-lang decide before counting; whatever decided a file's
// language (its name, its extension, its first line in UTF-8 or UTF-16, a first line too long
// to read whole, no bytes at all, a --lang-map rule, a NUL that makes it Binary), they keep
// exactly the files -l gives that language. Binary cannot be named: it is only left or kept
// by the others.
TEST(TNolvexLanguagesTest, LanguageChoiceKeepsWhatCountingDetects) {
  // Takes the languages reported by -l as the reference, then includes and excludes each of them
  // in turn and compares the files kept. The whole is done twice, without and with mappings,
  // because a mapping must bind the choice and the count alike.
  E2E::TTempTree tree;
  tree.File("Makefile", "all:\n\techo\n");
  tree.File("a.c", "int a;\n");
  tree.File("sub/b.PY", "# b\n");
  tree.File("run", "#!/usr/bin/env bash\necho\n");
  tree.File("tool", "#!/usr/bin/python3.11\nprint()\n");
  tree.File("moded", "# -*- mode: ruby -*-\nputs 1\n");
  tree.File("wide", std::string("\xFF\xFE#\0!\0/\0b\0i\0n\0/\0s\0h\0\n\0e\0c\0h\0o\0\n\0", 30));
  // The "#!" stands on the second line, behind 5000 characters, so it is not a first line that
  // names an interpreter.
  tree.File("long", std::string(5000, 'x') + "\n#!/bin/sh\n");
  tree.File("empty", "");
  tree.File("plain", "no line end");
  // The NUL comes after 5000 bytes of text, so a look at just the beginning of the file would miss
  // it.
  tree.File("nul.c", std::string(5000, 'x') + std::string("\0\n", 2));
  // The first line names a shell, but the NUL after it wins and the file is Binary.
  tree.File("nul", std::string("#!/bin/sh\n\0", 11));
  // Decided by content: a C++ mark beyond the first line's head, UTF-16, the default; a
  // path rule.
  std::string comments;
  while (comments.size() < 12000) comments += "/* a long C comment to fill the head */\n";
  // The filler is 300 lines of 40 bytes, so "namespace" starts at byte 12000. plain.h has the same
  // filler without a C++ mark and shows what the default gives.
  tree.File("deep.h", comments + "namespace a {\n}\n");
  tree.File("plain.h", comments + "int a;\n");
  tree.File("wide.h", std::string("\xFF\xFEt\0e\0m\0p\0l\0a\0t\0e\0<\0>\0\n\0", 22));
  tree.File(".vscode/settings.json", "{ // comment\n}\n");
  // The second set goes against a first line (run), an extension (*.c) and a decision by content
  // (deep.h). nul.c also fits *.c and must stay Binary all the same.
  const std::vector<std::string> maps[] = {{}, {"--lang-map=run=python", "--lang-map=*.c=c++", "--lang-map=deep.h=c"}};
  for (const std::vector<std::string>& mapped : maps) {
    SCOPED_TRACE(mapped.empty() ? "no map" : "mapped");
    // Takes its list by value, so the mappings are added to a copy behind the mask, and the runs
    // of one round share the same mappings.
    auto args = [&](std::vector<std::string> given) {
      given.insert(given.end(), mapped.begin(), mapped.end());
      return given;
    };
    const TRunResult all = RunNolvex(args({"-l", "--format=json", "*"}), tree.Root());
    ASSERT_EQ(all.ExitCode, 0) << Trace(all, &tree);
    const std::map<std::string, std::string> languages = LanguagesByPath(all.Out);
    // One entry for each file built above. A file added to the tree changes this number, and a
    // smaller map would make the at() calls below throw.
    ASSERT_EQ(languages.size(), 16U) << all.Out;
    EXPECT_EQ(languages.at("wide"), "Shell");
    EXPECT_EQ(languages.at("deep.h"), mapped.empty() ? "C++" : "C");  // a mapping wins over the rules
    EXPECT_EQ(languages.at("plain.h"), "C");
    EXPECT_EQ(languages.at("wide.h"), "C++");
    EXPECT_EQ(languages.at(".vscode/settings.json"), "JSON with Comments");
    EXPECT_EQ(languages.at("nul.c"), "Binary");
    EXPECT_EQ(languages.at("nul"), "Binary");
    EXPECT_EQ(languages.at("run"), mapped.empty() ? "Shell" : "Python");
    std::set<std::string> names;
    for (const auto& [path, language] : languages) names.insert(language);
    // Binary is no valid value for the options, so it gets no run of its own. Its files still
    // count in notOf for the languages tried.
    names.erase("Binary");
    for (const std::string& language : names) {
      SCOPED_TRACE(language);
      std::map<std::string, std::string> of, notOf;
      for (const auto& [path, l] : languages) (l == language ? of : notOf)[path] = l;
      // No -l is given here: the choice by language must by itself put the language into the file
      // objects, or the map read back would be empty.
      const TRunResult included = RunNolvex(args({"--include-lang=" + language, "--format=json", "*"}), tree.Root());
      EXPECT_EQ(LanguagesByPath(included.Out), of) << Trace(included, &tree);
      // The opening object must already give the reduced count, which shows that the choice is
      // made before counting. The closing brace keeps a count of 1 from matching 16.
      EXPECT_NE(included.Out.find("\"type\":\"begin\",\"version\":1,\"files\":" + std::to_string(of.size()) + "}"),
                std::string::npos)
          << included.Out;
      const TRunResult excluded = RunNolvex(args({"--exclude-lang=" + language, "--format=json", "*"}), tree.Root());
      EXPECT_EQ(LanguagesByPath(excluded.Out), notOf) << Trace(excluded, &tree);
    }
  }
}

// An unknown language is a command-line error in the parser's form, the closest names on
// the next line, then the usage; nothing is counted.
TEST(TNolvexLanguagesTest, UnknownLanguageIsAValueErrorNamingTheClosest) {
  E2E::TTempTree tree;
  tree.File("a.c", "int a;\n");
  // A different bad value supplies the usage text, so that it need not be written out here. The
  // cut keeps the line feed that ends the error line, which is why the texts below have none at
  // their end.
  const TRunResult usage = RunNolvex({"--format=xml", "a.c"}, tree.Root());
  const std::string usageText = usage.Out.substr(usage.Out.find('\n'));
  // The position is that of the option, not of its value: "JavaScrip" is the third argument and is
  // reported at 2. A repeated option is checked value by value, so the good "c" passes and "c+++"
  // is named. The --by-dir errors have no suggestion line.
  const std::pair<std::vector<std::string>, std::string> rows[] = {
      {{"--include-lang=pythn", "a.c"}, "include-lang - Invalid value \"pythn\"  (Position: 1)\ndid you mean Python?"},
      {{"a.c", "--exclude-lang", "JavaScrip"},
       "exclude-lang - Invalid value \"JavaScrip\"  (Position: 2)\ndid you mean JavaScript?"},
      {{"--include-lang=c", "--include-lang=c+++", "a.c"},
       "include-lang - Invalid value \"c+++\"  (Position: 2)\ndid you mean C++?"},
      {{"--by-dir=256", "a.c"}, "by-dir - Invalid value \"256\"  (Position: 1)"},
      {{"--by-dir=x", "a.c"}, "by-dir - Invalid value \"x\"  (Position: 1)"},
  };
  for (const auto& [args, lines] : rows) {
    const TRunResult r = RunNolvex(args, tree.Root());
    SCOPED_TRACE(Trace(r, &tree));
    // The whole output is compared, so a count or a file block printed beside the error would fail
    // here.
    EXPECT_EQ(r.Out, lines + usageText);
    EXPECT_EQ(r.ExitCode, 2);
  }
}
