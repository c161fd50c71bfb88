// End-to-end: the json and csv output forms, --keep-going, --color and --progress of the
// real nolvex binary. Machine-readable output is read back with a strict parser
// (parse_output.py) and its names compared byte for byte with the tree.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/Runner.h"

namespace fs = std::filesystem;
using E2E::RunNolvex;
using E2E::TRunOptions;
using E2E::TRunResult;
using E2E::Trace;

namespace {

// Two lower-case digits per byte, high half first, so 0x0a becomes "0a". In this form a name with
// spaces or line ends cannot upset the splitting of records into lines and fields.
std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  // The bytes must be unsigned: where char is signed, 0xff would shift to -1 and index before the
  // table.
  for (const unsigned char c : bytes) {
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  return hex;
}

// The records of output as parse_output.py prints them, one string each; a parse failure
// fails the test.
std::vector<std::string> ParseBack(const std::string& form, const std::string& output) {
  const std::string python = NOLVEX_PYTHON3;
  if (python.empty()) {
    // A non-fatal failure with an explicit return, because gtest's ASSERT macros can only be used
    // in functions that return void.
    ADD_FAILURE() << "python3 is needed to read the output back (scripts/test.sh installs it)";
    return {};
  }
  // mkstemp writes the real name over the X characters, so this must be a writable array; from
  // then on it holds the path used below.
  char pattern[] = "/tmp/nolvex-e2e-out-XXXXXX";
  const int fd = ::mkstemp(pattern);
  if (fd < 0) throw std::runtime_error("mkstemp failed");
  ::close(fd);
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the script reads it. Binary mode keeps the bytes as they are.
  std::ofstream(pattern, std::ios::binary) << output;
  // Standard error is folded into the pipe so that the script's own complaint ends up in the
  // failure message.
  const std::string command = python + " " + NOLVEX_PARSE_OUTPUT + " " + form + " " + pattern + " 2>&1";
  std::string text;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    // pclose returns the wait status, which is 0 only when the shell command exited normally with
    // code 0.
    const int status = ::pclose(pipe);
    EXPECT_EQ(status, 0) << "the " << form << " output does not parse: " << text;
  }
  std::remove(pattern);
  std::vector<std::string> records;
  std::size_t start = 0;
  // Takes only records that end with a line feed: "a\nb\n" gives "a" and "b", and text after the
  // last line feed is dropped.
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    records.push_back(text.substr(start, end - start));
  return records;
}

// Built in two steps: GCC 12 warns falsely (-Wrestrict) on "literal" + string here.
std::string FormatOption(const std::string& form) {
  std::string option = "--format=";
  option += form;
  return option;
}

// "elapsed_ms":123 -> "elapsed_ms":<ms>
std::string MaskElapsedMs(const std::string& text) {
  return std::regex_replace(text, std::regex("\"elapsed_ms\":[0-9]+"), "\"elapsed_ms\":<ms>");
}

// Every byte a name on POSIX may hold (all but NUL and "/"), in one name, and the names that
// trouble an encoder: ill-formed UTF-8, line ends, quotes, separators, escapes.
std::vector<std::string> HostileNames() {
  std::string everyByte;
  // The counter is an int because an unsigned char would never reach 256. The result has 254
  // bytes, just within the usual limit of 255 for a file name.
  for (int b = 1; b < 256; ++b)
    if (b != '/') everyByte += static_cast<char>(b);
  // The ill-formed ones are a byte that UTF-8 never uses, an overlong form of NUL, a surrogate and
  // a sequence cut short. U+2028 is well formed but is a line separator, and "<color=red>" looks
  // like markup.
  return {everyByte,   "\xff",        "\xc0\x80x",   "\xed\xa0\x80", "\xe2\x82",        "a\nb",
          "cr\rx",     "q\"uote",     "c,omma",      "back\\slash",  "\xe2\x80\xa8sep", "tab\tx",
          "\xc3\xa9t\xc3\xa9", "<color=red>x", " lead"};
}

TEST(TOutputFormsTest, HostileNamesReadBackByteForByte) {
  E2E::TTempTree tree;
  // Each name with its path below the mask's directory (the name itself), as the records have them.
  std::vector<std::string> expected;
  for (const auto& name : HostileNames()) {
    tree.File(name, "x\n");
    expected.push_back(Hex((tree.RootPath() / name).string()) + " " + Hex(name));
  }
  std::sort(expected.begin(), expected.end());
  for (const std::string form : {"json", "csv"}) {
    SCOPED_TRACE(form);
    const TRunResult r = RunNolvex({FormatOption(form), "*", "-r=0"}, tree.Root());
    ASSERT_EQ(r.ExitCode, 0) << Trace(r, &tree);
    EXPECT_EQ(r.Err, "");
    std::vector<std::string> names;
    for (const auto& record : ParseBack(form, r.Out)) {
      const auto first = record.find(' '), second = record.find(' ', first + 1);
      const std::string type = record.substr(0, first);
      if (type != "file" && (type != "row" || record.compare(first + 1, second - first - 1, Hex("name")) == 0))
        continue;
      const std::string name = record.substr(first + 1, second - first - 1);
      const std::string path =
          type == "file" ? std::regex_replace(record, std::regex("^.* path=([0-9a-f]*).*$"), "$1")
                         : record.substr(record.rfind(' ') + 1);
      names.push_back(name + " " + path);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, expected) << Trace(r, &tree);
  }
}

// One command line with its whole standard output. All cases run on the same tree, and standard
// error must stay empty for each of them.
struct TFormCase {
  std::vector<std::string> Args;
  std::string Expected;  // "ROOT" stands for the tree's root; elapsed_ms masked
  int ExitCode;
};

// The schemas, and -s / no files found with each form.
TEST(TOutputFormsTest, SchemasTable) {
  E2E::TTempTree tree;
  tree.File("a.txt", "one\n\ntwo\n");
  tree.File("b.txt", "");
  const std::string begin = "{\"type\":\"begin\",\"version\":1,\"files\":2}\n";
  const std::string fileA =
      "{\"type\":\"file\",\"index\":1,\"name\":\"ROOT/a.txt\",\"path\":\"a.txt\",\"size\":9,\"lines\":3,"
      "\"blank_lines\":1,"
      "\"not_blank_lines\":2}\n";
  const std::string fileB =
      "{\"type\":\"file\",\"index\":2,\"name\":\"ROOT/b.txt\",\"path\":\"b.txt\",\"size\":0,\"lines\":0,"
      "\"blank_lines\":0,"
      "\"not_blank_lines\":0}\n";
  const std::string summary =
      "{\"type\":\"summary\",\"files\":2,\"size\":9,\"lines\":3,\"blank_lines\":1,\"not_blank_lines\":2,"
      "\"elapsed_ms\":<ms>,\"errors\":0}\n";
  const std::string header = "name,size,lines,blank_lines,not_blank_lines,path\r\n";
  const TFormCase cases[] = {
      {{"--format=json", "*.txt"}, begin + fileA + fileB + summary, 0},
      {{"--format", "json", "-s", "*.txt"}, begin + summary, 0},
      {{"--format=json", "*.none"},
       "{\"type\":\"begin\",\"version\":1,\"files\":0}\n"
       "{\"type\":\"summary\",\"files\":0,\"size\":0,\"lines\":0,\"blank_lines\":0,\"not_blank_lines\":0,"
       "\"elapsed_ms\":<ms>,\"errors\":0}\n",
       0},
      {{"--format=csv", "*.txt"}, header + "ROOT/a.txt,9,3,1,2,a.txt\r\nROOT/b.txt,0,0,0,0,b.txt\r\n", 0},
      {{"--format=csv", "-s", "*.txt"}, header + ",9,3,1,2,\r\n", 0},
      {{"--format=csv", "*.none"}, header, 0},
      {{"--format=csv", "-s", "*.none"}, header + ",0,0,0,0,\r\n", 0},
      {{"--format=text", "-s", "*.none"}, "No files found\n", 0},
      {{"--format=json", "x[1"},
       "{\"type\":\"error\",\"name\":\"\",\"path\":\"\",\"kind\":\"TMaskSetError\",\"message\":\"The char set in mask "
       "\\\"x[1\\\" is not valid!\"}\n",
       1},
  };
  const std::string root = tree.Root();
  for (const auto& c : cases) {
    const TRunResult r = RunNolvex(c.Args, tree.Root());
    SCOPED_TRACE(Trace(r, &tree));
    EXPECT_EQ(MaskElapsedMs(r.Out), std::regex_replace(c.Expected, std::regex("ROOT"), root));
    EXPECT_EQ(r.ExitCode, c.ExitCode);
    EXPECT_EQ(r.Err, "");
  }
}

// A value an option does not allow is a command-line error in the parser's own form.
TEST(TOutputFormsTest, BadValuesAreCommandLineErrors) {
  E2E::TTempTree tree;
  tree.File("a.txt", "1\n");
  // The position is that of the option, even when its value is a separate argument: for "a.txt
  // --format JSON" it is 2, not 3. Values are case-sensitive, and an empty value is refused like
  // an unknown one.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--format=xml", "a.txt"}, "format - Invalid value \"xml\"  (Position: 1)\n"},
      {{"a.txt", "--format", "JSON"}, "format - Invalid value \"JSON\"  (Position: 2)\n"},
      {{"a.txt", "--color=yes"}, "color - Invalid value \"yes\"  (Position: 2)\n"},
      {{"a.txt", "--format="}, "format - Invalid value \"\"  (Position: 2)\n"},
  };
  for (const auto& [args, firstLine] : cases) {
    const TRunResult r = RunNolvex(args, tree.Root());
    SCOPED_TRACE(Trace(r, &tree));
    // Only the start is compared, as more text follows the message; the hint is looked for
    // separately below.
    EXPECT_EQ(r.Out.substr(0, firstLine.size()), firstLine);
    EXPECT_NE(r.Out.find("Try \"nolvex --help for more info.\n"), std::string::npos);
    EXPECT_EQ(r.ExitCode, 2);
  }
}

// One unreadable file among three: reported and skipped with -k (exit 1), the end of the
// run without it.
TEST(TOutputFormsTest, KeepGoingTable) {
  E2E::TTempTree tree;
  tree.File("a.txt", "1\n");
  ::chmod(tree.File("b.txt", "secret\n").c_str(), 0);
  tree.File("c.txt", "3\n\n");
  const std::string root = tree.Root();
  const std::string errorLine = "TFileOpenError: Unable to open file \"" + root + "/b.txt\": Permission denied\n";
  const std::string errorObject = "{\"type\":\"error\",\"name\":\"" + root +
                                  "/b.txt\",\"path\":\"b.txt\",\"kind\":\"TFileOpenError\","
                                  "\"message\":\"Unable to open file \\\"" +
                                  root + "/b.txt\\\": Permission denied\"}\n";
  const std::string fileA = "{\"type\":\"file\",\"index\":1,\"name\":\"" + root +
                            "/a.txt\",\"path\":\"a.txt\",\"size\":2,\"lines\":1,\"blank_lines\":0,"
                            "\"not_blank_lines\":1}\n";
  const std::string fileC = "{\"type\":\"file\",\"index\":3,\"name\":\"" + root +
                            "/c.txt\",\"path\":\"c.txt\",\"size\":3,\"lines\":2,\"blank_lines\":1,"
                            "\"not_blank_lines\":1}\n";
  struct TKeepGoingCase {
    std::vector<std::string> Args;
    std::string Out;  // elapsed masked; text: only the lines that are not the summary's time and command
    std::string Err;
  };
  const TKeepGoingCase cases[] = {
      {{"--format=json", "-k", "*.txt"},
       "{\"type\":\"begin\",\"version\":1,\"files\":3}\n" + fileA + errorObject + fileC +
           "{\"type\":\"summary\",\"files\":2,\"size\":5,\"lines\":3,\"blank_lines\":1,\"not_blank_lines\":2,"
           "\"elapsed_ms\":<ms>,\"errors\":1}\n",
       ""},
      {{"--format=json", "*.txt"}, "{\"type\":\"begin\",\"version\":1,\"files\":3}\n" + fileA + errorObject, ""},
      {{"--format=csv", "--keep-going", "*.txt"},
       "name,size,lines,blank_lines,not_blank_lines,path\r\n" + root + "/a.txt,2,1,0,1,a.txt\r\n" + root +
           "/c.txt,3,2,1,1,c.txt\r\n",
       errorLine},
      {{"-k", "-s", "*.txt"},
       "Processed files: 2\nTotal size:  5 bytes\nAll lines: 3\nAll blank lines: 1\nAll not blank lines: 2 \n",
       errorLine},
  };
  TRunOptions unprivileged;
  unprivileged.Unprivileged = true;
  for (const auto& c : cases) {
    const TRunResult r = RunNolvex(c.Args, tree.Root(), unprivileged);
    SCOPED_TRACE(Trace(r, &tree));
    const std::string out = std::regex_replace(MaskElapsedMs(r.Out), std::regex("(Command line|Elapsed time): .*\n"), "");
    EXPECT_EQ(out, c.Out);
    EXPECT_EQ(r.Err, c.Err);
    EXPECT_EQ(r.ExitCode, 1);
  }
  // Text with -k: the file's heading stays where it was, the error goes to standard error.
  const TRunResult r = RunNolvex({"-k", "*.txt"}, tree.Root(), unprivileged);
  EXPECT_NE(r.Out.find("Processing file 2 / 3: " + root + "/b.txt\nProcessing file 3 / 3: "), std::string::npos)
      << Trace(r, &tree);
  EXPECT_NE(r.Out.find("Processed files: 2\n"), std::string::npos) << Trace(r, &tree);
  EXPECT_EQ(r.Err, errorLine);
  EXPECT_EQ(r.ExitCode, 1);
}

// A list name that is no regular file ends the run; with -k it is reported and left out.
TEST(TOutputFormsTest, KeepGoingPastListEntries) {
  E2E::TTempTree tree;
  tree.File("a.txt", "1\n");
  tree.Dir("sub");
  tree.File("list", "a.txt\nmissing.txt\nsub\n");
  const std::string missing = "Not an existing regular file: \"missing.txt\" (line 2 of \"list\")";
  const std::string sub = "Not an existing regular file: \"sub\" (line 3 of \"list\")";
  const TRunResult json = RunNolvex({"--format=json", "-k", "--files-from=list", "*.none"}, tree.Root());
  SCOPED_TRACE(Trace(json, &tree));
  EXPECT_EQ(MaskElapsedMs(json.Out),
            "{\"type\":\"begin\",\"version\":1,\"files\":1}\n"
            "{\"type\":\"error\",\"name\":\"missing.txt\",\"path\":\"missing.txt\",\"kind\":\"TFileListError\","
            "\"message\":\"Not an existing "
            "regular file: \\\"missing.txt\\\" (line 2 of \\\"list\\\")\"}\n"
            "{\"type\":\"error\",\"name\":\"sub\",\"path\":\"sub\",\"kind\":\"TFileListError\","
            "\"message\":\"Not an existing "
            "regular file: \\\"sub\\\" (line 3 of \\\"list\\\")\"}\n"
            "{\"type\":\"file\",\"index\":1,\"name\":\"a.txt\",\"path\":\"a.txt\",\"size\":2,\"lines\":1,"
            "\"blank_lines\":0,"
            "\"not_blank_lines\":1}\n"
            "{\"type\":\"summary\",\"files\":1,\"size\":2,\"lines\":1,\"blank_lines\":0,\"not_blank_lines\":1,"
            "\"elapsed_ms\":<ms>,\"errors\":2}\n");
  EXPECT_EQ(json.ExitCode, 1);

  const TRunResult text = RunNolvex({"-s", "-k", "--files-from=list", "*.none"}, tree.Root());
  EXPECT_EQ(text.Err, "TFileListError: " + missing + "\nTFileListError: " + sub + "\n") << Trace(text, &tree);
  EXPECT_NE(text.Out.find("Processed files: 1\n"), std::string::npos) << Trace(text, &tree);
  EXPECT_EQ(text.ExitCode, 1);

  // Nothing left to count: the hint, the errors, exit 1.
  tree.File("bad", "missing.txt\n");
  const TRunResult none = RunNolvex({"-k", "--files-from=bad", "*.none"}, tree.Root());
  EXPECT_EQ(none.Out, "No files found\n") << Trace(none, &tree);
  EXPECT_EQ(none.Err, "TFileListError: Not an existing regular file: \"missing.txt\" (line 1 of \"bad\")\n");
  EXPECT_EQ(none.ExitCode, 1);
}

// Runs the colour choices with and without a terminal and looks for the escape byte in the output;
// then checks that json and csv stay plain, and that a pipe with "always" gets what a terminal
// gets by default.
TEST(TOutputFormsTest, ColorChoiceTable) {
  E2E::TTempTree tree;
  tree.File("a.txt", "1\n");
  // Whether standard output is a terminal, and whether escapes are expected in it for that choice.
  struct TColorCase {
    std::string Choice;  // empty: no --color
    bool Terminal;
    bool Escapes;
  };
  // No option behaves like auto, where the terminal decides; always and never give the same result
  // in both settings.
  const TColorCase cases[] = {
      {"", false, false},      {"", true, true},        {"--color=auto", false, false}, {"--color=auto", true, true},
      {"--color=always", false, true}, {"--color=always", true, true}, {"--color=never", true, false},
      {"--color=never", false, false},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"a.txt"};
    if (!c.Choice.empty()) args.push_back(c.Choice);
    TRunOptions options;
    options.Terminal = c.Terminal;
    const TRunResult r = RunNolvex(args, tree.Root(), options);
    SCOPED_TRACE(Trace(r, &tree));
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_EQ(r.Out.find('\x1b') != std::string::npos, c.Escapes);
    if (c.Escapes) {
      // The file's path is set in bright yellow (93) and followed by a reset, so the colour does
      // not run on into the text after it.
      EXPECT_NE(r.Out.find("\x1b[93m" + (tree.RootPath() / "a.txt").string() + "\x1b[0m"), std::string::npos);
    }
  }
  // The forms for scripts never hold an escape, whatever the colour choice.
  for (const std::string form : {"json", "csv"}) {
    TRunOptions terminal;
    terminal.Terminal = true;
    const TRunResult r = RunNolvex({FormatOption(form), "--color=always", "a.txt"}, tree.Root(), terminal);
    EXPECT_EQ(r.Out.find('\x1b'), std::string::npos) << Trace(r, &tree);
  }
  // The same escapes to a pipe as to a terminal.
  TRunOptions terminal;
  terminal.Terminal = true;
  const TRunResult onTerminal = RunNolvex({"-s", "a.txt"}, tree.Root(), terminal);
  const TRunResult toPipe = RunNolvex({"-s", "--color=always", "a.txt"}, tree.Root());
  // The command lines differ by the added --color=always and the times differ by run, so both
  // lines are cut before the comparison.
  const std::regex varying("(Command line|Elapsed time): [^\n]*\n");
  EXPECT_EQ(std::regex_replace(toPipe.Out, varying, ""), std::regex_replace(onTerminal.Out, varying, ""));
}

// Standard error on a terminal, standard output a pipe: the progress line is drawn there and
// erased at the end; the output itself is untouched.
TEST(TOutputFormsTest, ProgressOnlyOnATerminalAndErased) {
  E2E::TTempTree tree;
  for (int i = 0; i < 20; ++i) tree.File(std::to_string(i) + ".txt", "x\n");
  TRunOptions errTerminal;
  errTerminal.StderrTerminal = true;
  // The same run without progress gives the output that the run with progress must match, apart
  // from the time.
  const TRunResult plain = RunNolvex({"--format=json", "*.txt"}, tree.Root());
  const TRunResult shown = RunNolvex({"--format=json", "--progress", "*.txt"}, tree.Root(), errTerminal);
  SCOPED_TRACE(Trace(shown, &tree));
  EXPECT_EQ(shown.ExitCode, 0);
  EXPECT_EQ(MaskElapsedMs(shown.Out), MaskElapsedMs(plain.Out));
  // Fatal, because the checks below read the first and last characters and need a text that is not
  // empty.
  ASSERT_NE(shown.Err.find(" / 20 files, "), std::string::npos);
  EXPECT_EQ(shown.Err.front(), '\r');
  // Ends with the erase: CR, as many spaces as the widest line drawn, CR.
  const std::size_t lastLine = shown.Err.rfind('\r', shown.Err.size() - 2);
  ASSERT_NE(lastLine, std::string::npos);
  const std::string erase = shown.Err.substr(lastLine);
  EXPECT_EQ(erase, "\r" + std::string(erase.size() - 2, ' ') + "\r");
  // The erase must be at least as wide as the shortest progress line, here 21 characters, or parts
  // of a line would stay on the screen.
  EXPECT_GE(erase.size() - 2, std::string("1 / 20 files, 2 bytes").size());

  // Not drawn: standard error a pipe; text output that shows every file; no --progress.
  const TRunResult toPipe = RunNolvex({"--format=json", "--progress", "*.txt"}, tree.Root());
  EXPECT_EQ(toPipe.Err, "") << Trace(toPipe);
  const TRunResult text = RunNolvex({"--progress", "*.txt"}, tree.Root(), errTerminal);
  EXPECT_EQ(text.Err, "") << Trace(text);
  // With -s the text form no longer prints the files, so the progress line is drawn here, unlike
  // in the run above.
  const TRunResult silent = RunNolvex({"-s", "--progress", "*.txt"}, tree.Root(), errTerminal);
  EXPECT_NE(silent.Err.find(" / 20 files, "), std::string::npos) << Trace(silent);
  const TRunResult without = RunNolvex({"-s", "*.txt"}, tree.Root(), errTerminal);
  EXPECT_EQ(without.Err, "") << Trace(without);
}

// Standard output on the same terminal: every progress line is erased before an object is
// written, so the objects stand on lines of their own.
TEST(TOutputFormsTest, ProgressNeverMixesIntoOutputOnTheSameTerminal) {
  E2E::TTempTree tree;
  for (int i = 0; i < 300; ++i) tree.File(std::to_string(i) + ".txt", std::string(1000, 'x'));
  TRunOptions terminal;
  terminal.Terminal = true;
  const TRunResult r = RunNolvex({"--format=json", "--progress", "*.txt"}, tree.Root(), terminal);
  SCOPED_TRACE(Trace(r, &tree));
  ASSERT_EQ(r.ExitCode, 0);
  // drawn is true while a progress line stands on the screen; everDrawn stays true once one was
  // seen, so the test cannot pass without any progress.
  bool drawn = false, everDrawn = false;
  std::string objects;
  // Splits the mixed stream into progress and output. There is no step in the loop header: each
  // branch must move i forward itself.
  for (std::size_t i = 0; i < r.Out.size();) {
    if (r.Out[i] == '\r') {
      const std::size_t next = r.Out.find('\r', i + 1);
      const std::string part = r.Out.substr(i + 1, next == std::string::npos ? std::string::npos : next - i - 1);
      // A part counts as an erase only if it is made of spaces and closed by another CR; otherwise
      // it is a progress line.
      if (!part.empty() && part.find_first_not_of(' ') == std::string::npos && next != std::string::npos) {
        drawn = false;  // the erase: spaces between two CRs
        i = next + 1;
      } else {
        drawn = everDrawn = true;
        // Stays on the next CR instead of passing it, since that CR opens the next progress line
        // or the erase. In "\r1 / 300\r       \r{" the first CR starts a line, the second the
        // erase, and the third closes it, so "{" is read as output.
        i = next == std::string::npos ? r.Out.size() : next;
      }
      continue;
    }
    EXPECT_FALSE(drawn) << "output at byte " << i << " follows a progress line that was not erased";
    // Without a further CR find gives npos, the largest value, and min then takes the end of the
    // output.
    const std::size_t end = std::min(r.Out.find('\r', i), r.Out.size());
    objects += r.Out.substr(i, end - i);
    i = end;
  }
  EXPECT_TRUE(everDrawn);
  EXPECT_FALSE(drawn);
  // With progress and erases removed, what is left must parse as json again, which shows that no
  // object was cut or mixed.
  const std::vector<std::string> records = ParseBack("json", objects);
  EXPECT_EQ(records.size(), 302U);  // begin, 300 files, summary
}

// A name's control characters never reach a terminal, whatever the form; a pipe gets the
// exact bytes (json escapes them, as it escapes every control character).
TEST(TOutputFormsTest, TerminalTableOfNames) {
  E2E::TTempTree tree;
  const std::string title = "t\x1b]0;x\x07.txt", clear = "c\x1b[2J\r.txt";
  tree.File(title, "1\n");
  tree.File(clear, "1\n");
  struct TRow {
    std::string Form;
    bool Terminal;
    std::vector<std::string> Shown;  // each must be in the output
  };
  const TRow rows[] = {
      {"text", true, {"/t?]0;x?.txt", "/c?[2J?.txt"}},
      {"csv", true, {"/t?]0;x?.txt,", "/c?[2J?.txt,"}},
      {"json", true, {"/t\\u001b]0;x\\u0007.txt\"", "/c\\u001b[2J\\r.txt\""}},
      {"text", false, {"/" + title + "\n", "/" + clear + "\n"}},
      {"csv", false, {"/" + title + ",", "/" + clear + "\","}},  // a CR makes the field quoted
      {"json", false, {"/t\\u001b]0;x\\u0007.txt\"", "/c\\u001b[2J\\r.txt\""}},
  };
  for (const TRow& row : rows) {
    TRunOptions options;
    options.Terminal = row.Terminal;
    const TRunResult r = RunNolvex({FormatOption(row.Form), "--color=never", "*.txt"}, tree.Root(), options);
    SCOPED_TRACE(Trace(r, &tree));
    EXPECT_EQ(r.ExitCode, 0);
    for (const std::string& shown : row.Shown) EXPECT_NE(r.Out.find(shown), std::string::npos) << shown;
    if (row.Terminal) {
      EXPECT_EQ(r.Out.find_first_of("\x1b\x07"), std::string::npos);
    }
  }
}

// A signal that ends a run undoes what the run drew: the colour reset only where colour was
// written (text), never in the forms for scripts, even with --color=always; the progress
// line on a terminal is erased.
TEST(TOutputFormsTest, SignalTableOverTheForms) {
  E2E::TTempTree tree;
  const std::string padding(120, 'n');  // far more output than a pipe holds
  for (int i = 0; i < 2000; ++i) tree.File(padding + std::to_string(i) + ".txt", "1\n");
  for (const std::string form : {"text", "json", "csv"}) {
    TRunOptions stuck;
    stuck.SignalWhenBlocked = SIGINT;
    const TRunResult r = RunNolvex({FormatOption(form), "--color=always", "*.txt"}, tree.Root(), stuck);
    SCOPED_TRACE(form + "\n" + Trace(r));
    EXPECT_EQ(r.Signal, SIGINT);
    EXPECT_EQ(r.Out.find("Command line:"), std::string::npos);  // ended by the signal, not done
    if (form == "text") {
      EXPECT_TRUE(r.Out.ends_with("\x1b[0m"));
    } else {
      EXPECT_EQ(r.Out.find('\x1b'), std::string::npos);
    }
  }
  // Standard output a pipe nobody reads, standard error a terminal with the progress line.
  TRunOptions stuck;
  stuck.StderrTerminal = true;
  stuck.SignalWhenBlocked = SIGINT;
  const TRunResult r = RunNolvex({"--format=json", "--progress", "*.txt"}, tree.Root(), stuck);
  SCOPED_TRACE(Trace(r));
  EXPECT_EQ(r.Signal, SIGINT);
  ASSERT_NE(r.Err.find(" / 2 000 files, "), std::string::npos);
  // The last frame drawn is erased: CR, as many spaces as the widest frame, CR.
  const std::size_t lastCr = r.Err.rfind('\r', r.Err.size() - 2);
  ASSERT_NE(lastCr, std::string::npos);
  const std::string erase = r.Err.substr(lastCr);
  EXPECT_EQ(erase, "\r" + std::string(erase.size() - 2, ' ') + "\r");
  EXPECT_GE(erase.size() - 2, std::string("1 / 2 000 files, 2 bytes").size());
}

TEST(TOutputFormsTest, FailedWriteIsOneErrorLine) {
  E2E::TTempTree tree;
  // Thousands of records, so an error reported for each record would show as more than one line.
  for (int i = 0; i < 3000; ++i) tree.File(std::to_string(i) + ".txt", "x\n");
  for (const std::string form : {"json", "csv"}) {
    TRunOptions full;
    // On Linux every write to this device fails with "No space left on device", which gives a full
    // disk without filling one.
    full.Stdout = "/dev/full";
    const TRunResult r = RunNolvex({FormatOption(form), "*.txt"}, tree.Root(), full);
    EXPECT_EQ(r.Err, "nolvex: write error: No space left on device\n") << Trace(r);
    EXPECT_EQ(r.ExitCode, 1);
  }
}

}  // namespace
