// End-to-end: the extension options where they meet each other and the first design's
// options (-s, -r, masks, "--"). One small work tree, one row per pair or triple that
// interacts; every row's whole standard output, standard error and exit code are compared
// byte for byte (the elapsed time and the program's own path masked).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/Runner.h"

namespace {

using E2E::RunNolvex;
using E2E::TRunResult;

struct TPairRow {
  std::vector<std::string> Args;
  std::string Out;  // "%W%" stands for the work tree's full path
  std::string Err;
  int ExitCode;
};

std::string WithWorkTree(std::string text, const std::string& work) {
  for (std::size_t at = 0; (at = text.find("%W%", at)) != std::string::npos; at += work.size())
    text.replace(at, 3, work);
  return text;
}

// The parts that differ between runs and builds: the time, and argv[0] (an unprivileged run
// starts a copy of the program).
std::string MaskVarying(const std::string& out) {
  const std::string masked =
      std::regex_replace(E2E::MaskElapsed(out), std::regex("\"elapsed_ms\":[0-9]+"), "\"elapsed_ms\":0");
  return std::regex_replace(masked, std::regex("(^|\n)Command line: [^ \n]+"), "$1Command line: nolvex");
}

//   w/.git/info/exclude  *.tmp          w/.gitignore  *.log, build/
//   w/.hidden.c  x;       (3 B, C: 1 code)
//   w/-w.txt     w        (2 B)
//   w/a.c        int a; // x, blank   (13 B, 2 lines, 1 blank; C: 1 code, 1 blank)
//   w/b.py       # c      (4 B; Python: 1 comment)
//   w/x.log, w/W.LOG (2 B), w/z.tmp, w/build/gen.c (3 B), w/sub/d.c /* d */ (8 B; C: 1 comment), w/sub/y.log
//   w/tools/run  #!/bin/sh, echo   (15 B; Shell by its first line: 1 comment, 1 code)
//   secret.c beside w, unreadable; the lists in the test
const std::string Begin4 = "{\"type\":\"begin\",\"version\":1,\"files\":4}\n";
const std::string CsvHeader = "name,size,lines,blank_lines,not_blank_lines,path\r\n";
const std::string CsvLanguageHeader =
    "name,size,lines,blank_lines,not_blank_lines,language,code,comments,blanks,path\r\n";
const std::string OpenError = "TFileOpenError: Unable to open file \"../secret.c\": Permission denied\n";
const std::string ListError = "TFileListError: Not an existing regular file: \"nope.c\" (entry 2 of \"bad0\")\n";

// -l over .hidden.c, a.c and b.py ("*.c" "*.py" -r=0).
const std::string LanguageSummary =
    "Processed files: 3\nTotal size: 20 bytes\nElapsed time: <time>\nAll lines: 4\nAll blank lines: 1\n"
    "All not blank lines: 3 \n"
    "Language         Files      Lines       Code   Comments     Blanks\n"
    "C                    2          3          2          0          1\n"
    "Python               1          1          0          1          0\n"
    "Total                3          4          2          1          1\n";
const std::string LanguageBlocks =
    "Files: 3\n"
    "Processing file 1 / 3: %W%/.hidden.c\nFile size:  3 bytes\nLines: 1\nBlank lines: 0\nNot blank lines: 1\n"
    "Language: C\nCode lines: 1\nComment lines: 0\nBlank lines (white space): 0\n\n"
    "Processing file 2 / 3: %W%/a.c\nFile size: 13 bytes\nLines: 2\nBlank lines: 1\nNot blank lines: 1\n"
    "Language: C\nCode lines: 1\nComment lines: 0\nBlank lines (white space): 1\n\n"
    "Processing file 3 / 3: %W%/b.py\nFile size:  4 bytes\nLines: 1\nBlank lines: 0\nNot blank lines: 1\n"
    "Language: Python\nCode lines: 0\nComment lines: 1\nBlank lines (white space): 0\n\n";
const std::string LanguageObjects =
    "{\"type\":\"language\",\"language\":\"C\",\"files\":2,\"lines\":3,\"code\":2,\"comments\":0,\"blanks\":1}\n"
    "{\"type\":\"language\",\"language\":\"Python\",\"files\":1,\"lines\":1,\"code\":0,\"comments\":1,\"blanks\":0}\n"
    "{\"type\":\"summary\",\"files\":3,\"size\":20,\"lines\":4,\"blank_lines\":1,\"not_blank_lines\":3,"
    "\"elapsed_ms\":0,\"errors\":0}\n";

// The two files of names0 (sub/d.c, a.c) as given.
const std::string ListedFiles =
    "{\"type\":\"file\",\"index\":1,\"name\":\"sub/d.c\",\"path\":\"sub/d.c\",\"size\":8,\"lines\":1,\"blank_lines\":0,"
    "\"not_blank_lines\":1}\n"
    "{\"type\":\"file\",\"index\":2,\"name\":\"a.c\",\"path\":\"a.c\",\"size\":13,\"lines\":2,\"blank_lines\":1,"
    "\"not_blank_lines\":1}\n";
const std::string ListedSummary =
    "Processed files: 2\nTotal size: 21 bytes\nElapsed time: <time>\nAll lines: 3\nAll blank lines: 1\n"
    "All not blank lines: 2 \n";
const std::string FileA =
    "{\"type\":\"file\",\"index\":1,\"name\":\"%W%/a.c\",\"path\":\"a.c\",\"size\":13,\"lines\":2,\"blank_lines\":1,"
    "\"not_blank_lines\":1";

// The summary lines of -l over .hidden.c, a.c and b.py, after the command line.
const std::string LanguageTotalsLines =
    "Processed files: 3\nTotal size: 20 bytes\nElapsed time: <time>\nAll lines: 4\nAll blank lines: 1\n"
    "All not blank lines: 3 \n";
const std::string PythonObject =
    "{\"type\":\"language\",\"language\":\"Python\",\"files\":1,\"lines\":1,\"code\":0,\"comments\":1,\"blanks\":0}\n";
const std::string CObject =
    "{\"type\":\"language\",\"language\":\"C\",\"files\":2,\"lines\":3,\"code\":2,\"comments\":0,\"blanks\":1}\n";
const std::string LanguageSummaryObject =
    "{\"type\":\"summary\",\"files\":3,\"size\":20,\"lines\":4,\"blank_lines\":1,\"not_blank_lines\":3,"
    "\"elapsed_ms\":0,\"errors\":0}\n";
// given.lst's three files: .hidden.c, x.log, build/gen.c.
const std::string GivenSummary =
    "Processed files: 3\nTotal size: 10 bytes\nElapsed time: <time>\nAll lines: 3\nAll blank lines: 0\n"
    "All not blank lines: 3 \n";
// The four C files by directory one level below w: w itself (.hidden.c, a.c), build, sub.
const std::string CTreeObjects =
    "{\"type\":\"language\",\"language\":\"C\",\"files\":4,\"lines\":5,\"code\":3,\"comments\":1,\"blanks\":1}\n"
    "{\"type\":\"directory\",\"name\":\"%W%\",\"path\":\".\",\"files\":2,\"size\":16,\"lines\":3,\"blank_lines\":1,"
    "\"not_blank_lines\":2,\"code\":2,\"comments\":0,\"blanks\":1}\n"
    "{\"type\":\"directory\",\"name\":\"%W%/build\",\"path\":\"build\",\"files\":1,\"size\":3,\"lines\":1,"
    "\"blank_lines\":0,\"not_blank_lines\":1,\"code\":1,\"comments\":0,\"blanks\":0}\n"
    "{\"type\":\"directory\",\"name\":\"%W%/sub\",\"path\":\"sub\",\"files\":1,\"size\":8,\"lines\":1,"
    "\"blank_lines\":0,\"not_blank_lines\":1,\"code\":0,\"comments\":1,\"blanks\":0}\n"
    "{\"type\":\"summary\",\"files\":4,\"size\":27,\"lines\":5,\"blank_lines\":1,\"not_blank_lines\":4,"
    "\"elapsed_ms\":0,\"errors\":0}\n";

const TPairRow Rows[] = {
    // -s with each form: the totals only.
    {{"-s", "--format=text", "*.c"},
     "Command line: nolvex -s --format=text '*.c'\nProcessed files: 4\nTotal size: 27 bytes\nElapsed time: <time>\n"
     "All lines: 5\nAll blank lines: 1\nAll not blank lines: 4 \n",
     "", 0},
    {{"-s", "--format=json", "*.c"},
     Begin4 + "{\"type\":\"summary\",\"files\":4,\"size\":27,\"lines\":5,\"blank_lines\":1,\"not_blank_lines\":4,"
              "\"elapsed_ms\":0,\"errors\":0}\n",
     "", 0},
    {{"-s", "--format=csv", "*.c"}, CsvHeader + ",27,5,1,4,\r\n", "", 0},

    // -l with each form, with and without -s.
    {{"-l", "*.c", "*.py", "-r=0"},
     LanguageBlocks + "Command line: nolvex -l '*.c' '*.py' -r=0\n" + LanguageSummary, "", 0},
    {{"-l", "-s", "*.c", "*.py", "-r=0"}, "Command line: nolvex -l -s '*.c' '*.py' -r=0\n" + LanguageSummary, "", 0},
    {{"-l", "--format=json", "*.c", "*.py", "-r=0"},
     "{\"type\":\"begin\",\"version\":1,\"files\":3}\n"
     "{\"type\":\"file\",\"index\":1,\"name\":\"%W%/.hidden.c\",\"path\":\".hidden.c\",\"size\":3,\"lines\":1,"
     "\"blank_lines\":0,"
     "\"not_blank_lines\":1,\"language\":\"C\",\"code\":1,\"comments\":0,\"blanks\":0}\n"
     "{\"type\":\"file\",\"index\":2,\"name\":\"%W%/a.c\",\"path\":\"a.c\",\"size\":13,\"lines\":2,\"blank_lines\":1,"
     "\"not_blank_lines\":1,\"language\":\"C\",\"code\":1,\"comments\":0,\"blanks\":1}\n"
     "{\"type\":\"file\",\"index\":3,\"name\":\"%W%/b.py\",\"path\":\"b.py\",\"size\":4,\"lines\":1,\"blank_lines\":0,"
     "\"not_blank_lines\":1,\"language\":\"Python\",\"code\":0,\"comments\":1,\"blanks\":0}\n" +
         LanguageObjects,
     "", 0},
    {{"-l", "-s", "--format=json", "*.c", "*.py", "-r=0"},
     "{\"type\":\"begin\",\"version\":1,\"files\":3}\n" + LanguageObjects, "", 0},
    {{"-l", "--format=csv", "*.c", "*.py", "-r=0"},
     CsvLanguageHeader +
         "%W%/.hidden.c,3,1,0,1,C,1,0,0,.hidden.c\r\n%W%/a.c,13,2,1,1,C,1,0,1,a.c\r\n%W%/b.py,4,1,0,1,Python,0,1,0,"
         "b.py\r\n",
     "", 0},
    {{"-l", "-s", "--format=csv", "*.c", "*.py", "-r=0"}, CsvLanguageHeader + ",,3,,,C,2,0,1,\r\n,,1,,,Python,0,1,0,"
        "\r\n,20,4,1,3,,2,1,1,\r\n", "", 0},

    // Selection options with each other, with -r and with masks: every filter applies.
    // git's patterns are case-sensitive (W.LOG stays), masks are not.
    {{"--gitignore", "--exclude=A*", "--format=csv", "*.c", "*.log"},
     CsvHeader + "%W%/.hidden.c,3,1,0,1,.hidden.c\r\n%W%/sub/d.c,8,1,0,1,sub/d.c\r\n%W%/W.LOG,2,1,0,1,"
         "W.LOG\r\n", "", 0},
    {{"--gitignore", "--exclude-dir=sub", "--format=csv", "*.c", "*.tmp"},
     CsvHeader + "%W%/.hidden.c,3,1,0,1,.hidden.c\r\n%W%/a.c,13,2,1,1,a.c\r\n", "", 0},
    // The rules of the work tree's root hold for a mask below it.
    {{"--gitignore", "--format=csv", "sub/*"}, CsvHeader + "%W%/sub/d.c,8,1,0,1,d.c\r\n", "", 0},
    {{"--no-hidden", "--gitignore", "--format=csv", "*.c", ".*"},
     CsvHeader + "%W%/a.c,13,2,1,1,a.c\r\n%W%/sub/d.c,8,1,0,1,sub/d.c\r\n", "", 0},
    // The mask's own directory is searched even when its name is excluded.
    {{"-r=0", "--exclude-dir=sub", "--format=csv", "sub/*.c"}, CsvHeader + "%W%/sub/d.c,8,1,0,1,d.c\r\n", "",
     0},
    // Listed names are counted as given: no filter applies to them.
    {{"--files-from=given.lst", "--no-hidden", "--gitignore", "--exclude=*", "--format=csv"},
     CsvHeader + ".hidden.c,3,1,0,1,.hidden.c\r\nx.log,4,1,0,1,x.log\r\nbuild/gen.c,3,1,0,1,build/gen.c\r\n", "", 0},
    // After "--" an option's form is a mask; the masks' files come before the list's.
    {{"--files-from=names.lst", "--format=csv", "--", "--exclude=x", "-w.txt"},
     CsvHeader + "%W%/-w.txt,2,1,0,1,-w.txt\r\nsub/d.c,8,1,0,1,sub/d.c\r\n-w.txt,2,1,0,1,-w.txt\r\n", "", 0},
    {{"--format=json", "--", "--format=csv"},
     "{\"type\":\"begin\",\"version\":1,\"files\":0}\n{\"type\":\"summary\",\"files\":0,\"size\":0,\"lines\":0,"
     "\"blank_lines\":0,\"not_blank_lines\":0,\"elapsed_ms\":0,\"errors\":0}\n",
     "", 0},

    // A NUL-separated list with masks, -l, -k and the json form.
    {{"b.py", "-r=0", "--files0-from=names0", "--format=csv"},
     CsvHeader + "%W%/b.py,4,1,0,1,b.py\r\nsub/d.c,8,1,0,1,sub/d.c\r\na.c,13,2,1,1,a.c\r\n", "", 0},
    {{"-l", "-s", "--files0-from=names0"},
     "Command line: nolvex -l -s --files0-from=names0\n" + ListedSummary +
         "Language         Files      Lines       Code   Comments     Blanks\n"
         "C                    2          3          1          1          1\n"
         "Total                2          3          1          1          1\n",
     "", 0},
    {{"--files0-from=bad0", "-s"}, ListError, "", 1},
    {{"-k", "-s", "--files0-from=bad0"},
     "Command line: nolvex -k -s --files0-from=bad0\n" + ListedSummary, ListError, 1},
    {{"--format=json", "--files0-from=names0"},
     "{\"type\":\"begin\",\"version\":1,\"files\":2}\n" + ListedFiles +
         "{\"type\":\"summary\",\"files\":2,\"size\":21,\"lines\":3,\"blank_lines\":1,\"not_blank_lines\":2,"
         "\"elapsed_ms\":0,\"errors\":0}\n",
     "", 0},
    // The entry that ends the run is named, as it is when -k skips it.
    {{"--format=json", "--files0-from=bad0"},
     "{\"type\":\"error\",\"name\":\"nope.c\",\"path\":\"nope.c\",\"kind\":\"TFileListError\","
     "\"message\":\"Not an existing regular "
     "file: \\\"nope.c\\\" (entry 2 of \\\"bad0\\\")\"}\n",
     "", 1},

    // An unreadable file with the forms: csv reports on standard error, with -k or without,
    // json in the stream; -l counts only what was counted.
    {{"-k", "--format=csv", "a.c", "-r=0", "--files-from=locked2.lst"},
     CsvHeader + "%W%/a.c,13,2,1,1,a.c\r\nb.py,4,1,0,1,b.py\r\n", OpenError, 1},
    {{"--format=csv", "a.c", "-r=0", "--files-from=locked2.lst"}, CsvHeader + "%W%/a.c,13,2,1,1,a.c\r\n", OpenError, 1},
    {{"-k", "-l", "--format=json", "a.c", "-r=0", "--files-from=locked.lst"},
     "{\"type\":\"begin\",\"version\":1,\"files\":2}\n" + FileA +
         ",\"language\":\"C\",\"code\":1,\"comments\":0,\"blanks\":1}\n"
         "{\"type\":\"error\",\"name\":\"../secret.c\",\"path\":\"../secret.c\",\"kind\":\"TFileOpenError\","
         "\"message\":\"Unable to open file "
         "\\\"../secret.c\\\": Permission denied\"}\n"
         "{\"type\":\"language\",\"language\":\"C\",\"files\":1,\"lines\":2,\"code\":1,\"comments\":0,\"blanks\":1}\n"
         "{\"type\":\"summary\",\"files\":1,\"size\":13,\"lines\":2,\"blank_lines\":1,\"not_blank_lines\":1,"
         "\"elapsed_ms\":0,\"errors\":1}\n",
     "", 1},

    // Colours and progress never reach the forms for scripts (standard error is a pipe here).
    {{"--color=always", "--format=json", "a.c", "-r=0"},
     "{\"type\":\"begin\",\"version\":1,\"files\":1}\n" + FileA +
         "}\n{\"type\":\"summary\",\"files\":1,\"size\":13,\"lines\":2,\"blank_lines\":1,\"not_blank_lines\":1,"
         "\"elapsed_ms\":0,\"errors\":0}\n",
     "", 0},
    {{"--color=always", "-l", "--format=csv", "a.c", "-r=0"}, CsvLanguageHeader + "%W%/a.c,13,2,1,1,C,1,0,1,"
        "a.c\r\n", "",
     0},
    {{"--progress", "-s", "--format=csv", "--color=always", "a.c", "-r=0"}, CsvHeader + ",13,2,1,1,\r\n", "", 0},

    // --sort with each form: the language rows in its order (Python has the comment); without
    // -l there is no table to order.
    {{"--sort=comments", "-l", "-s", "*.c", "*.py", "-r=0"},
     "Command line: nolvex --sort=comments -l -s '*.c' '*.py' -r=0\n" + LanguageTotalsLines +
         "Language         Files      Lines       Code   Comments     Blanks\n"
         "Python               1          1          0          1          0\n"
         "C                    2          3          2          0          1\n"
         "Total                3          4          2          1          1\n",
     "", 0},
    {{"--sort=comments", "-l", "-s", "--format=json", "*.c", "*.py", "-r=0"},
     "{\"type\":\"begin\",\"version\":1,\"files\":3}\n" + PythonObject + CObject + LanguageSummaryObject, "", 0},
    {{"--sort=comments", "-l", "-s", "--format=csv", "*.c", "*.py", "-r=0"},
     CsvLanguageHeader + ",,1,,,Python,0,1,0,\r\n,,3,,,C,2,0,1,\r\n,20,4,1,3,,2,1,1,\r\n", "", 0},
    {{"--sort=name", "-s", "--format=csv", "*.c"}, CsvHeader + ",27,5,1,4,\r\n", "", 0},

    // --include-lang and --exclude-lang imply -l and leave the other files unlisted: names by
    // their alias in any case, an extensionless script by its first line, listed names too
    // (the unreadable C file is never opened), both options together.
    {{"--include-lang=SH", "-s", "tools/*", "*.py"},
     "Command line: nolvex --include-lang=SH -s 'tools/*' '*.py'\nProcessed files: 1\nTotal size: 15 bytes\n"
     "Elapsed time: <time>\nAll lines: 2\nAll blank lines: 0\nAll not blank lines: 2 \n"
     "Language         Files      Lines       Code   Comments     Blanks\n"
     "Shell                1          2          1          1          0\n"
     "Total                1          2          1          1          0\n",
     "", 0},
    {{"--include-lang=python", "--include-lang=Shell", "--format=json", "tools/*", "*.py", "*.c"},
     "{\"type\":\"begin\",\"version\":1,\"files\":2}\n"
     "{\"type\":\"file\",\"index\":1,\"name\":\"%W%/tools/run\",\"path\":\"run\",\"size\":15,\"lines\":2,"
     "\"blank_lines\":0,\"not_blank_lines\":2,\"language\":\"Shell\",\"code\":1,\"comments\":1,\"blanks\":0}\n"
     "{\"type\":\"file\",\"index\":2,\"name\":\"%W%/b.py\",\"path\":\"b.py\",\"size\":4,\"lines\":1,"
     "\"blank_lines\":0,\"not_blank_lines\":1,\"language\":\"Python\",\"code\":0,\"comments\":1,\"blanks\":0}\n"
     "{\"type\":\"language\",\"language\":\"Shell\",\"files\":1,\"lines\":2,\"code\":1,\"comments\":1,\"blanks\":0}\n" +
         PythonObject +
         "{\"type\":\"summary\",\"files\":2,\"size\":19,\"lines\":3,\"blank_lines\":0,\"not_blank_lines\":3,"
         "\"elapsed_ms\":0,\"errors\":0}\n",
     "", 0},
    {{"--exclude-lang=c", "-s", "--format=csv", "*.c", "*.py", "-r=0"},
     CsvLanguageHeader + ",,1,,,Python,0,1,0,\r\n,4,1,0,1,,0,1,0,\r\n", "", 0},
    {{"--include-lang=c", "--exclude-lang=C", "*.c"}, "No files found\n", "", 0},
    {{"--include-lang=python", "-k", "--format=csv", "--files-from=locked2.lst"},
     CsvLanguageHeader + "b.py,4,1,0,1,Python,0,1,0,b.py\r\n", "", 0},

    // --by-dir with -s, -l and each form. Listed names are rows of the directories as listed;
    // found files are summed below their mask's directory; csv rows are the directories.
    {{"--by-dir=1", "-s", "--files-from=given.lst"},
     "Command line: nolvex --by-dir=1 -s --files-from=given.lst\n" + GivenSummary +
         "Directory        Files      Lines      Blank  Not blank\n"
         ".                    2          2          0          2\n"
         "build                1          1          0          1\n"
         "Total                3          3          0          3\n",
     "", 0},
    {{"--by-dir=1", "-l", "-s", "--files-from=given.lst"},
     "Command line: nolvex --by-dir=1 -l -s --files-from=given.lst\n" + GivenSummary +
         "Language         Files      Lines       Code   Comments     Blanks\n"
         "C                    2          2          2          0          0\n"
         "Other                1          1          1          0          0\n"
         "Total                3          3          3          0          0\n"
         "Directory        Files      Lines      Blank  Not blank       Code   Comments     Blanks\n"
         ".                    2          2          0          2          2          0          0\n"
         "build                1          1          0          1          1          0          0\n"
         "Total                3          3          0          3          3          0          0\n",
     "", 0},
    {{"--by-dir=1", "-l", "-s", "--format=json", "*.c"}, Begin4 + CTreeObjects, "", 0},
    // Only C files, some found by their first line's absence (extensionless lists are Other).
    {{"--by-dir=1", "--include-lang=c", "-s", "--format=json", "*", "-r=1"}, Begin4 + CTreeObjects, "", 0},
    {{"--by-dir=1", "--format=csv", "*.c"},
     CsvHeader + "%W%,16,3,1,2,.\r\n%W%/build,3,1,0,1,build\r\n%W%/sub,8,1,0,1,sub\r\n", "", 0},
    {{"--by-dir=0", "-l", "-s", "--format=csv", "sub/*.c", "*.py", "-r=0"},
     CsvLanguageHeader + ",,1,,,C,0,1,0,\r\n,,1,,,Python,0,1,0,\r\n%W%/sub,8,1,0,1,,0,1,0,.\r\n%W%,4,1,0,1,,0,1,0,.\r\n"
                         ",12,2,0,2,,0,2,0,\r\n",
     "", 0},
    // Deeper than the tree: each file in the row of the directory that holds it.
    {{"--by-dir=5", "-s", "--format=json", "*.c", "-r=0"},
     "{\"type\":\"begin\",\"version\":1,\"files\":2}\n"
     "{\"type\":\"directory\",\"name\":\"%W%\",\"path\":\".\",\"files\":2,\"size\":16,\"lines\":3,\"blank_lines\":1,"
     "\"not_blank_lines\":2}\n"
     "{\"type\":\"summary\",\"files\":2,\"size\":16,\"lines\":3,\"blank_lines\":1,\"not_blank_lines\":2,"
     "\"elapsed_ms\":0,\"errors\":0}\n",
     "", 0},

    // --annotate with each form: the lines instead of the file blocks (json: before the
    // file object; csv: rows of their own), the summary and table after; with -s none.
    {{"--annotate", "a.c", "b.py", "-r=0"},
     "Files: 2\n%W%/a.c:1: code    C: int a; // x\n%W%/a.c:2: blank   C:\n%W%/b.py:1: comment Python: # c\n"
     "Command line: nolvex --annotate a.c b.py -r=0\nProcessed files: 2\nTotal size: 17 bytes\n"
     "Elapsed time: <time>\nAll lines: 3\nAll blank lines: 1\nAll not blank lines: 2 \n"
     "Language         Files      Lines       Code   Comments     Blanks\n"
     "C                    1          2          1          0          1\n"
     "Python               1          1          0          1          0\n"
     "Total                2          3          1          1          1\n",
     "", 0},
    {{"--annotate", "--format=json", "a.c", "-r=0"},
     "{\"type\":\"begin\",\"version\":1,\"files\":1}\n"
     "{\"type\":\"line\",\"index\":1,\"name\":\"%W%/a.c\",\"line\":1,\"class\":\"code\",\"language\":\"C\","
     "\"text\":\"int a; // x\"}\n"
     "{\"type\":\"line\",\"index\":1,\"name\":\"%W%/a.c\",\"line\":2,\"class\":\"blank\",\"language\":\"C\","
     "\"text\":\"\"}\n" +
         FileA + ",\"language\":\"C\",\"code\":1,\"comments\":0,\"blanks\":1}\n"
         "{\"type\":\"language\",\"language\":\"C\",\"files\":1,\"lines\":2,\"code\":1,\"comments\":0,\"blanks\":1}\n"
         "{\"type\":\"summary\",\"files\":1,\"size\":13,\"lines\":2,\"blank_lines\":1,\"not_blank_lines\":1,"
         "\"elapsed_ms\":0,\"errors\":0}\n",
     "", 0},
    {{"--annotate", "--format=csv", "a.c", "b.py", "-r=0"},
     "name,line,class,language,text\r\n%W%/a.c,1,code,C,int a; // x\r\n%W%/a.c,2,blank,C,\r\n"
     "%W%/b.py,1,comment,Python,# c\r\n",
     "", 0},
    {{"--annotate", "-s", "--format=csv", "a.c", "b.py", "-r=0"},
     CsvLanguageHeader + ",,2,,,C,1,0,1,\r\n,,1,,,Python,0,1,0,\r\n,17,3,1,2,,1,1,1,\r\n", "", 0},
    {{"--annotate", "-s", "*.c", "*.py", "-r=0"},
     "Command line: nolvex --annotate -s '*.c' '*.py' -r=0\n" + LanguageSummary, "", 0},

    // --lang-map acts with -l only, before every other rule; a mask with "/" is matched
    // against the path below the mask's directory, the first matching value wins.
    {{"-l", "--lang-map=*.PY=c", "--lang-map=*.py=python", "--format=csv", "b.py", "-r=0"},
     CsvLanguageHeader + "%W%/b.py,4,1,0,1,C,1,0,0,b.py\r\n", "", 0},
    {{"--lang-map=*.py=c", "--format=csv", "b.py", "-r=0"}, CsvHeader + "%W%/b.py,4,1,0,1,b.py\r\n", "", 0},
    {{"-l", "--lang-map=sub/*=PYTHON", "--format=csv", "*.c", "--exclude=.*"},
     CsvLanguageHeader + "%W%/a.c,13,2,1,1,C,1,0,1,a.c\r\n%W%/build/gen.c,3,1,0,1,C,1,0,0,build/gen.c\r\n"
                         "%W%/sub/d.c,8,1,0,1,Python,1,0,0,sub/d.c\r\n",
     "", 0},
    {{"-l", "--lang-map=d.c=python", "--format=csv", "sub/*.c"},
     CsvLanguageHeader + "%W%/sub/d.c,8,1,0,1,Python,1,0,0,d.c\r\n",
     "", 0},

    // -l leaves version-control metadata out; without it .git is searched as before.
    {{"--format=csv", "exclude"}, CsvHeader + "%W%/.git/info/exclude,6,1,0,1,.git/info/exclude\r\n", "", 0},
    {{"-l", "--format=csv", "exclude"}, CsvLanguageHeader, "", 0},
    {{"-l", "-s", "exclude"}, "No files found\n", "", 0},
};

TEST(TOptionPairsTest, EveryInteractingPairPrintsWhatTheContractSays) {
  E2E::TTempTree tree;
  tree.Repository("w");
  tree.File("w/.git/info/exclude", "*.tmp\n");
  tree.File("w/.gitignore", "*.log\nbuild/\n");
  tree.File("w/.hidden.c", "x;\n");
  tree.File("w/-w.txt", "w\n");
  tree.File("w/a.c", "int a; // x\n\n");
  tree.File("w/b.py", "# c\n");
  tree.File("w/x.log", "log\n");
  tree.File("w/W.LOG", "L\n");
  tree.File("w/z.tmp", "z\n");
  tree.File("w/build/gen.c", "g;\n");
  tree.File("w/sub/d.c", "/* d */\n");
  tree.File("w/sub/y.log", "y\n");
  tree.File("w/tools/run", "#!/bin/sh\necho\n");
  tree.File("w/names.lst", "sub/d.c\r\n\r\n-w.txt\n");
  tree.File("w/names0", std::string("sub/d.c\0a.c\0", 12));
  tree.File("w/bad0", std::string("sub/d.c\0nope.c\0a.c\0", 19));
  tree.File("w/given.lst", ".hidden.c\nx.log\nbuild/gen.c\n");
  tree.File("w/locked.lst", "../secret.c\n");
  tree.File("w/locked2.lst", "../secret.c\nb.py\n");
  ::chmod(tree.File("secret.c", "s\n").c_str(), 0);
  const std::string work = tree.Path("w");
  E2E::TRunOptions unprivileged;  // so that the unreadable file stays unreadable under root
  unprivileged.Unprivileged = true;
  for (const TPairRow& row : Rows) {
    const TRunResult r = RunNolvex(row.Args, work, unprivileged);
    SCOPED_TRACE(E2E::Trace(r, &tree));
    EXPECT_EQ(MaskVarying(r.Out), WithWorkTree(row.Out, work));
    EXPECT_EQ(r.Err, row.Err);
    EXPECT_EQ(r.ExitCode, row.ExitCode);
  }
}

}  // namespace
