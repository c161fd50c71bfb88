// End-to-end: the extension options where they meet each other and the first design's
// options (-s, -r, masks, "--"). One small work tree, one row per pair or triple that
// interacts; every row's whole standard output, standard error and exit code are compared
// byte for byte (the elapsed time and the program's own path masked).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/Runner.h"
#include "tests/gitrepo/GitTestSupport.h"

namespace {

using E2E::RunNolvex;
using E2E::TRunResult;

struct TPairRow {
  std::vector<std::string> Args;
  std::string Out;  // "%W%" stands for the work tree's full path
  std::string Err;
  int ExitCode;
};

// "%B%" stands for the base directory's (of --diff).
std::string WithTag(std::string text, std::string_view tag, const std::string& path) {
  for (std::size_t at = 0; (at = text.find(tag, at)) != std::string::npos; at += path.size())
    text.replace(at, tag.size(), path);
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
//   w/v: app.js and copy.js a; (3 B each), app.min.js, kept.min.js (-linguist-vendored in
//        .git/info/attributes), node_modules/m.js; gen.go (a generated header, 10 KB), main.go
//        (linguist-generated), plain.go package p (10 B)
//   w/r1.json  a -l -s report of 2 C files (16 B, 3 lines, 1 blank; 2 code)
//   w/r2.json  a -l -s --by-dir report: C and Python, the rows of /r/src before /r's, an error
//   w/tools/run  #!/bin/sh, echo   (15 B; Shell by its first line: 1 comment, 1 code)
//   secret.c beside w, unreadable; the lists in the test
//   base/a.c  int a; // x  (a.c less its blank line)   base/sub/d.c as w's   base/old.c  o;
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
     "",
     0},
    {{"-s", "--format=json", "*.c"},
     Begin4 + "{\"type\":\"summary\",\"files\":4,\"size\":27,\"lines\":5,\"blank_lines\":1,\"not_blank_lines\":4,"
              "\"elapsed_ms\":0,\"errors\":0}\n",
     "",
     0},
    {{"-s", "--format=csv", "*.c"}, CsvHeader + ",27,5,1,4,\r\n", "", 0},

    // -l with each form, with and without -s.
    {{"-l", "*.c", "*.py", "-r=0"},
     LanguageBlocks + "Command line: nolvex -l '*.c' '*.py' -r=0\n" + LanguageSummary,
     "",
     0},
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
     "",
     0},
    {{"-l", "-s", "--format=json", "*.c", "*.py", "-r=0"},
     "{\"type\":\"begin\",\"version\":1,\"files\":3}\n" + LanguageObjects,
     "",
     0},
    {{"-l", "--format=csv", "*.c", "*.py", "-r=0"},
     CsvLanguageHeader +
         "%W%/.hidden.c,3,1,0,1,C,1,0,0,.hidden.c\r\n%W%/a.c,13,2,1,1,C,1,0,1,a.c\r\n%W%/b.py,4,1,0,1,Python,0,1,0,"
         "b.py\r\n",
     "",
     0},
    {{"-l", "-s", "--format=csv", "*.c", "*.py", "-r=0"},
     CsvLanguageHeader + ",,3,,,C,2,0,1,\r\n,,1,,,Python,0,1,0,"
                         "\r\n,20,4,1,3,,2,1,1,\r\n",
     "",
     0},

    // Selection options with each other, with -r and with masks: every filter applies.
    // git's patterns are case-sensitive (W.LOG stays), masks are not.
    {{"--gitignore", "--exclude=A*", "--format=csv", "*.c", "*.log"},
     CsvHeader + "%W%/.hidden.c,3,1,0,1,.hidden.c\r\n%W%/sub/d.c,8,1,0,1,sub/d.c\r\n%W%/W.LOG,2,1,0,1,"
                 "W.LOG\r\n",
     "",
     0},
    {{"--gitignore", "--exclude-dir=sub", "--format=csv", "*.c", "*.tmp"},
     CsvHeader + "%W%/.hidden.c,3,1,0,1,.hidden.c\r\n%W%/a.c,13,2,1,1,a.c\r\n",
     "",
     0},
    // The rules of the work tree's root hold for a mask below it.
    {{"--gitignore", "--format=csv", "sub/*"}, CsvHeader + "%W%/sub/d.c,8,1,0,1,d.c\r\n", "", 0},
    {{"--no-hidden", "--gitignore", "--format=csv", "*.c", ".*"},
     CsvHeader + "%W%/a.c,13,2,1,1,a.c\r\n%W%/sub/d.c,8,1,0,1,sub/d.c\r\n",
     "",
     0},
    // The mask's own directory is searched even when its name is excluded.
    {{"-r=0", "--exclude-dir=sub", "--format=csv", "sub/*.c"}, CsvHeader + "%W%/sub/d.c,8,1,0,1,d.c\r\n", "", 0},
    // Listed names are counted as given: no filter applies to them.
    {{"--files-from=given.lst", "--no-hidden", "--gitignore", "--exclude=*", "--format=csv"},
     CsvHeader + ".hidden.c,3,1,0,1,.hidden.c\r\nx.log,4,1,0,1,x.log\r\nbuild/gen.c,3,1,0,1,build/gen.c\r\n",
     "",
     0},
    // After "--" an option's form is a mask; the masks' files come before the list's.
    {{"--files-from=names.lst", "--format=csv", "--", "--exclude=x", "-w.txt"},
     CsvHeader + "%W%/-w.txt,2,1,0,1,-w.txt\r\nsub/d.c,8,1,0,1,sub/d.c\r\n-w.txt,2,1,0,1,-w.txt\r\n",
     "",
     0},
    {{"--format=json", "--", "--format=csv"},
     "{\"type\":\"begin\",\"version\":1,\"files\":0}\n{\"type\":\"summary\",\"files\":0,\"size\":0,\"lines\":0,"
     "\"blank_lines\":0,\"not_blank_lines\":0,\"elapsed_ms\":0,\"errors\":0}\n",
     "",
     0},

    // A NUL-separated list with masks, -l, -k and the json form.
    {{"b.py", "-r=0", "--files0-from=names0", "--format=csv"},
     CsvHeader + "%W%/b.py,4,1,0,1,b.py\r\nsub/d.c,8,1,0,1,sub/d.c\r\na.c,13,2,1,1,a.c\r\n",
     "",
     0},
    {{"-l", "-s", "--files0-from=names0"},
     "Command line: nolvex -l -s --files0-from=names0\n" + ListedSummary +
         "Language         Files      Lines       Code   Comments     Blanks\n"
         "C                    2          3          1          1          1\n"
         "Total                2          3          1          1          1\n",
     "",
     0},
    {{"--files0-from=bad0", "-s"}, ListError, "", 1},
    {{"-k", "-s", "--files0-from=bad0"},
     "Command line: nolvex -k -s --files0-from=bad0\n" + ListedSummary,
     ListError,
     1},
    {{"--format=json", "--files0-from=names0"},
     "{\"type\":\"begin\",\"version\":1,\"files\":2}\n" + ListedFiles +
         "{\"type\":\"summary\",\"files\":2,\"size\":21,\"lines\":3,\"blank_lines\":1,\"not_blank_lines\":2,"
         "\"elapsed_ms\":0,\"errors\":0}\n",
     "",
     0},
    // The entry that ends the run is named, as it is when -k skips it.
    {{"--format=json", "--files0-from=bad0"},
     "{\"type\":\"error\",\"name\":\"nope.c\",\"path\":\"nope.c\",\"kind\":\"TFileListError\","
     "\"message\":\"Not an existing regular "
     "file: \\\"nope.c\\\" (entry 2 of \\\"bad0\\\")\"}\n",
     "",
     1},

    // An unreadable file with the forms: csv reports on standard error, with -k or without,
    // json in the stream; -l counts only what was counted.
    {{"-k", "--format=csv", "a.c", "-r=0", "--files-from=locked2.lst"},
     CsvHeader + "%W%/a.c,13,2,1,1,a.c\r\nb.py,4,1,0,1,b.py\r\n",
     OpenError,
     1},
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
     "",
     1},

    // What to leave out, with each other, the forms, -l, -s and the other selection options.
    {{"--no-vendored", "--format=csv", "*.js"},
     CsvHeader + "%W%/v/app.js,3,1,0,1,v/app.js\r\n%W%/v/copy.js,3,1,0,1,v/copy.js\r\n"
                 "%W%/v/kept.min.js,3,1,0,1,v/kept.min.js\r\n",
     "",
     0},
    {{"--no-vendored", "--exclude=copy*", "-s", "--format=json", "*.js"},
     "{\"type\":\"begin\",\"version\":1,\"files\":2}\n{\"type\":\"summary\",\"files\":2,\"size\":6,\"lines\":2,"
     "\"blank_lines\":0,\"not_blank_lines\":2,\"elapsed_ms\":0,\"errors\":0}\n",
     "",
     0},
    {{"--no-generated", "-l", "-s", "--format=csv", "*.go"},
     CsvLanguageHeader + ",,1,,,Go,1,0,0,\r\n,10,1,0,1,,1,0,0,\r\n",
     "",
     0},
    {{"--no-generated", "--gitignore", "--format=csv", "*.go"},
     CsvHeader + "%W%/v/plain.go,10,1,0,1,v/plain.go\r\n",
     "",
     0},
    // A duplicate is listed (json) or left out (csv), and counted once.
    {{"--unique", "--no-vendored", "--format=json", "*.js"},
     "{\"type\":\"begin\",\"version\":1,\"files\":3}\n"
     "{\"type\":\"file\",\"index\":1,\"name\":\"%W%/v/app.js\",\"path\":\"v/"
     "app.js\",\"size\":3,\"lines\":1,\"blank_lines\":0,"
     "\"not_blank_lines\":1}\n"
     "{\"type\":\"file\",\"index\":2,\"name\":\"%W%/v/copy.js\",\"path\":\"v/"
     "copy.js\",\"size\":3,\"lines\":1,\"blank_lines\":0,"
     "\"not_blank_lines\":1,\"duplicate_of\":\"%W%/v/app.js\"}\n"
     "{\"type\":\"file\",\"index\":3,\"name\":\"%W%/v/kept.min.js\",\"path\":\"v/"
     "kept.min.js\",\"size\":3,\"lines\":1,\"blank_lines\":0,"
     "\"not_blank_lines\":1}\n"
     "{\"type\":\"summary\",\"files\":2,\"size\":6,\"lines\":2,\"blank_lines\":0,\"not_blank_lines\":2,"
     "\"elapsed_ms\":0,\"errors\":0}\n",
     "",
     0},
    {{"--unique", "-s", "*.js"},
     "Command line: nolvex --unique -s '*.js'\nProcessed files: 4\nTotal size: 12 bytes\nElapsed time: <time>\n"
     "All lines: 4\nAll blank lines: 0\nAll not blank lines: 4 \n",
     "",
     0},
    {{"--unique", "-l", "--format=csv", "*.js"},
     CsvLanguageHeader +
         "%W%/v/app.js,3,1,0,1,JavaScript,1,0,0,v/app.js\r\n%W%/v/app.min.js,3,1,0,1,JavaScript,1,0,0,v/app.min.js\r\n"
         "%W%/v/kept.min.js,3,1,0,1,JavaScript,1,0,0,v/kept.min.js\r\n"
         "%W%/v/node_modules/m.js,3,1,0,1,JavaScript,1,0,0,v/node_modules/m.js\r\n",
     "",
     0},

    // A duplicate is in no directory's row; a generated file's lines are not annotated; the
    // language choice and the header check each leave their files out.
    {{"--unique", "-s", "--by-dir=2", "--format=json", "*.js"},
     "{\"type\":\"begin\",\"version\":1,\"files\":5}\n"
     "{\"type\":\"directory\",\"name\":\"%W%/v\",\"path\":\"v\",\"files\":3,\"size\":9,\"lines\":3,\"blank_lines\":0,"
     "\"not_blank_lines\":3}\n"
     "{\"type\":\"directory\",\"name\":\"%W%/v/node_modules\",\"path\":\"v/node_modules\",\"files\":1,\"size\":3,"
     "\"lines\":1,\"blank_lines\":0,\"not_blank_lines\":1}\n"
     "{\"type\":\"summary\",\"files\":4,\"size\":12,\"lines\":4,\"blank_lines\":0,\"not_blank_lines\":4,"
     "\"elapsed_ms\":0,\"errors\":0}\n",
     "",
     0},
    {{"--annotate", "--no-generated", "--format=json", "*.go"},
     "{\"type\":\"begin\",\"version\":1,\"files\":2}\n"
     "{\"type\":\"line\",\"index\":2,\"name\":\"%W%/v/plain.go\",\"line\":1,\"class\":\"code\",\"language\":\"Go\","
     "\"text\":\"package p\"}\n"
     "{\"type\":\"file\",\"index\":2,\"name\":\"%W%/v/plain.go\",\"path\":\"v/plain.go\",\"size\":10,\"lines\":1,"
     "\"blank_lines\":0,\"not_blank_lines\":1,\"language\":\"Go\",\"code\":1,\"comments\":0,\"blanks\":0}\n"
     "{\"type\":\"language\",\"language\":\"Go\",\"files\":1,\"lines\":1,\"code\":1,\"comments\":0,\"blanks\":0}\n"
     "{\"type\":\"summary\",\"files\":1,\"size\":10,\"lines\":1,\"blank_lines\":0,\"not_blank_lines\":1,"
     "\"elapsed_ms\":0,\"errors\":0}\n",
     "",
     0},
    {{"--no-generated", "--include-lang=go", "-s", "--format=json", "*"},
     "{\"type\":\"begin\",\"version\":1,\"files\":2}\n"
     "{\"type\":\"language\",\"language\":\"Go\",\"files\":1,\"lines\":1,\"code\":1,\"comments\":0,\"blanks\":0}\n"
     "{\"type\":\"summary\",\"files\":1,\"size\":10,\"lines\":1,\"blank_lines\":0,\"not_blank_lines\":1,"
     "\"elapsed_ms\":0,\"errors\":0}\n",
     "",
     0},

    // Sums of reports in each form; "--" changes nothing, and what selects files has no say.
    {{"--sum-reports", "--format=csv", "r1.json", "r1.json"},
     CsvLanguageHeader + ",,6,,,C,4,0,2,\r\n,32,6,2,4,,4,0,2,\r\n",
     "",
     0},
    {{"--sum-reports", "r1.json", "r1.json"},
     "Command line: nolvex --sum-reports r1.json r1.json\nProcessed files: 4\nTotal size: 32 bytes\n"
     "Elapsed time: <time>\nAll lines: 6\nAll blank lines: 2\nAll not blank lines: 4 \n"
     "Language         Files      Lines       Code   Comments     Blanks\n"
     "C                    4          6          4          0          2\n"
     "Total                4          6          4          0          2\n",
     "",
     0},
    {{"--sum-reports", "--unique", "--no-vendored", "--gitignore", "-r=0", "--format=json", "--", "r1.json"},
     "{\"type\":\"begin\",\"version\":1,\"files\":2}\n"
     "{\"type\":\"language\",\"language\":\"C\",\"files\":2,\"lines\":3,\"code\":2,\"comments\":0,\"blanks\":1}\n"
     "{\"type\":\"summary\",\"files\":2,\"size\":16,\"lines\":3,\"blank_lines\":1,\"not_blank_lines\":2,"
     "\"elapsed_ms\":0,\"errors\":0}\n",
     "",
     0},
    // The sum's tables: --sort orders its languages; its directories are the reports' rows in
    // the walk's order (the directory itself first), whatever --by-dir says; errors keep their path.
    {{"--sum-reports", "--sort=files", "--format=json", "r2.json"},
     "{\"type\":\"begin\",\"version\":1,\"files\":4}\n"
     "{\"type\":\"error\",\"name\":\"/r/x.c\",\"path\":\"x.c\",\"kind\":\"TFileOpenError\",\"message\":\"m\"}\n"
     "{\"type\":\"language\",\"language\":\"Python\",\"files\":2,\"lines\":2,\"code\":0,\"comments\":2,\"blanks\":0}\n"
     "{\"type\":\"language\",\"language\":\"C\",\"files\":1,\"lines\":2,\"code\":1,\"comments\":0,\"blanks\":1}\n"
     "{\"type\":\"directory\",\"name\":\"/r\",\"path\":\".\",\"files\":1,\"size\":4,\"lines\":1,\"blank_lines\":0,"
     "\"not_blank_lines\":1,\"code\":0,\"comments\":1,\"blanks\":0}\n"
     "{\"type\":\"directory\",\"name\":\"/r/"
     "src\",\"path\":\"src\",\"files\":2,\"size\":9,\"lines\":3,\"blank_lines\":1,"
     "\"not_blank_lines\":2,\"code\":1,\"comments\":1,\"blanks\":1}\n"
     "{\"type\":\"summary\",\"files\":3,\"size\":13,\"lines\":4,\"blank_lines\":1,\"not_blank_lines\":3,"
     "\"elapsed_ms\":0,\"errors\":1}\n",
     "",
     1},
    {{"--sum-reports", "--by-dir=5", "--format=csv", "r2.json"},
     CsvLanguageHeader + ",,2,,,C,1,0,1,\r\n,,2,,,Python,0,2,0,\r\n/r,4,1,0,1,,0,1,0,.\r\n/r/src,9,3,1,2,,1,1,1,src\r\n"
                         ",13,4,1,3,,1,2,1,\r\n",
     "TFileOpenError: m\n",
     1},
    // A revision's blobs have no attributes or files on disk to look at again.
    {{"--rev=HEAD", "--no-generated", "*.go"},
     "--rev does not combine with --no-vendored, --no-generated or --unique.\n",
     "",
     2},
    {{"--unique", "--rev=HEAD", "*.js"},
     "--rev does not combine with --no-vendored, --no-generated or --unique.\n",
     "",
     2},
    // A summary holds no sizes by language: a sum cannot leave languages out.
    {{"--sum-reports", "--include-lang=c", "r1.json"},
     "--include-lang and --exclude-lang choose the files a run counts; a sum of reports counts none.\n",
     "",
     2},
    {{"--sum-reports", "--format=csv", "b.py"},
     "",
     "TReportError: Report \"b.py\", line 1: column 1: expected '{'\n",
     1},
    {{"--sum-reports", "--files-from=names.lst"}, "At least one report was expected!\n", "", 2},

    // Colours and progress never reach the forms for scripts (standard error is a pipe here).
    {{"--color=always", "--format=json", "a.c", "-r=0"},
     "{\"type\":\"begin\",\"version\":1,\"files\":1}\n" + FileA +
         "}\n{\"type\":\"summary\",\"files\":1,\"size\":13,\"lines\":2,\"blank_lines\":1,\"not_blank_lines\":1,"
         "\"elapsed_ms\":0,\"errors\":0}\n",
     "",
     0},
    {{"--color=always", "-l", "--format=csv", "a.c", "-r=0"},
     CsvLanguageHeader + "%W%/a.c,13,2,1,1,C,1,0,1,"
                         "a.c\r\n",
     "",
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
     "",
     0},
    {{"--sort=comments", "-l", "-s", "--format=json", "*.c", "*.py", "-r=0"},
     "{\"type\":\"begin\",\"version\":1,\"files\":3}\n" + PythonObject + CObject + LanguageSummaryObject,
     "",
     0},
    {{"--sort=comments", "-l", "-s", "--format=csv", "*.c", "*.py", "-r=0"},
     CsvLanguageHeader + ",,1,,,Python,0,1,0,\r\n,,3,,,C,2,0,1,\r\n,20,4,1,3,,2,1,1,\r\n",
     "",
     0},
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
     "",
     0},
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
     "",
     0},
    {{"--exclude-lang=c", "-s", "--format=csv", "*.c", "*.py", "-r=0"},
     CsvLanguageHeader + ",,1,,,Python,0,1,0,\r\n,4,1,0,1,,0,1,0,\r\n",
     "",
     0},
    {{"--include-lang=c", "--exclude-lang=C", "*.c"}, "No files found\n", "", 0},
    {{"--include-lang=python", "-k", "--format=csv", "--files-from=locked2.lst"},
     CsvLanguageHeader + "b.py,4,1,0,1,Python,0,1,0,b.py\r\n",
     "",
     0},

    // --by-dir with -s, -l and each form. Listed names are rows of the directories as listed;
    // found files are summed below their mask's directory; csv rows are the directories.
    {{"--by-dir=1", "-s", "--files-from=given.lst"},
     "Command line: nolvex --by-dir=1 -s --files-from=given.lst\n" + GivenSummary +
         "Directory        Files      Lines      Blank  Not blank\n"
         ".                    2          2          0          2\n"
         "build                1          1          0          1\n"
         "Total                3          3          0          3\n",
     "",
     0},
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
     "",
     0},
    {{"--by-dir=1", "-l", "-s", "--format=json", "*.c"}, Begin4 + CTreeObjects, "", 0},
    // Only C files, some found by their first line's absence (extensionless lists are Other).
    {{"--by-dir=1", "--include-lang=c", "-s", "--format=json", "*", "-r=1"}, Begin4 + CTreeObjects, "", 0},
    {{"--by-dir=1", "--format=csv", "*.c"},
     CsvHeader + "%W%,16,3,1,2,.\r\n%W%/build,3,1,0,1,build\r\n%W%/sub,8,1,0,1,sub\r\n",
     "",
     0},
    {{"--by-dir=0", "-l", "-s", "--format=csv", "sub/*.c", "*.py", "-r=0"},
     CsvLanguageHeader + ",,1,,,C,0,1,0,\r\n,,1,,,Python,0,1,0,\r\n%W%/sub,8,1,0,1,,0,1,0,.\r\n%W%,4,1,0,1,,0,1,0,.\r\n"
                         ",12,2,0,2,,0,2,0,\r\n",
     "",
     0},
    // Deeper than the tree: each file in the row of the directory that holds it.
    {{"--by-dir=5", "-s", "--format=json", "*.c", "-r=0"},
     "{\"type\":\"begin\",\"version\":1,\"files\":2}\n"
     "{\"type\":\"directory\",\"name\":\"%W%\",\"path\":\".\",\"files\":2,\"size\":16,\"lines\":3,\"blank_lines\":1,"
     "\"not_blank_lines\":2}\n"
     "{\"type\":\"summary\",\"files\":2,\"size\":16,\"lines\":3,\"blank_lines\":1,\"not_blank_lines\":2,"
     "\"elapsed_ms\":0,\"errors\":0}\n",
     "",
     0},

    // --diff with -s and each form, with -l, and with the selection options (applied to
    // both sides): .hidden.c and build/gen.c added, a.c modified, sub/d.c same, old.c removed.
    {{"--diff=../base", "-s", "*.c"},
     "Status           Files      Lines\nsame                 1          2\nmodified             1          0\n"
     "added                2          3\nremoved              1          1\n",
     "",
     0},
    {{"--diff=../base", "-s", "--format=json", "*.c"},
     "{\"type\":\"begin\",\"version\":1,\"files\":5}\n"
     "{\"type\":\"diff_summary\",\"files\":{\"same\":1,\"modified\":1,\"added\":2,\"removed\":1},"
     "\"lines\":{\"same\":2,\"modified\":0,\"added\":3,\"removed\":1},\"approximate\":0,\"errors\":0}\n",
     "",
     0},
    {{"--diff=../base", "-s", "--format=csv", "*.c"},
     "name,status,same,modified,added,removed,approximate\r\n,,2,0,3,1,0\r\n",
     "",
     0},
    {{"--diff=../base", "-l", "-s", "--exclude-dir=build", "*.c"},
     "Language         Status    Files      Lines       Code   Comments     Blanks\n"
     "C                same          1          2          1          1          0\n"
     "                 modified      1          0          0          0          0\n"
     "                 added         1          2          1          0          1\n"
     "                 removed       1          1          1          0          0\n"
     "Total            same          1          2          1          1          0\n"
     "                 modified      1          0          0          0          0\n"
     "                 added         1          2          1          0          1\n"
     "                 removed       1          1          1          0          0\n",
     "",
     0},
    {{"--diff=../base", "--format=csv", "--gitignore", "*.c"},
     "name,status,same,modified,added,removed,approximate\r\n%W%/.hidden.c,added,0,0,1,0,0\r\n"
     "%W%/a.c,modified,1,0,1,0,0\r\n%W%/sub/d.c,same,1,0,0,0,0\r\n%B%/old.c,removed,0,0,0,1,0\r\n",
     "",
     0},
    // A file that cannot be read: reported, skipped with -k (exit 1), or the end of the run.
    {{"--diff=../base", "-k", "--files-from=locked2.lst", "--format=csv"},
     "name,status,same,modified,added,removed,approximate\r\nb.py,added,0,0,1,0,0\r\n",
     OpenError,
     1},
    {{"--diff=../base", "--files-from=locked2.lst", "--format=json", "-s"},
     "{\"type\":\"begin\",\"version\":1,\"files\":2}\n{\"type\":\"error\",\"name\":\"../secret.c\",\"path\":\"../"
     "secret.c\","
     "\"kind\":\"TFileOpenError\",\"message\":\"Unable to open file \\\"../secret.c\\\": Permission denied\"}\n",
     "",
     1},
    // Listed names pair by the name as given, below the base.
    {{"--diff=../base", "--files-from=names.lst", "--format=csv"},
     "name,status,same,modified,added,removed,approximate\r\nsub/d.c,same,1,0,0,0,0\r\n-w.txt,added,0,0,1,0,0\r\n",
     "",
     0},
    {{"--diff=../base", "--format=json", "-l", "--no-hidden", "-r=0", "*.c"},
     "{\"type\":\"begin\",\"version\":1,\"files\":2}\n"
     "{\"type\":\"diff_file\",\"name\":\"%W%/a.c\",\"status\":\"modified\",\"language\":\"C\","
     "\"lines\":{\"same\":1,\"modified\":0,\"added\":1,\"removed\":0},\"code\":{\"same\":1,\"modified\":0,\"added\":0,"
     "\"removed\":0},\"comments\":{\"same\":0,\"modified\":0,\"added\":0,\"removed\":0},\"blanks\":{\"same\":0,"
     "\"modified\":0,\"added\":1,\"removed\":0}}\n"
     "{\"type\":\"diff_file\",\"name\":\"%B%/old.c\",\"status\":\"removed\",\"language\":\"C\","
     "\"lines\":{\"same\":0,\"modified\":0,\"added\":0,\"removed\":1},\"code\":{\"same\":0,\"modified\":0,\"added\":0,"
     "\"removed\":1},\"comments\":{\"same\":0,\"modified\":0,\"added\":0,\"removed\":0},\"blanks\":{\"same\":0,"
     "\"modified\":0,\"added\":0,\"removed\":0}}\n"
     "{\"type\":\"diff_language\",\"language\":\"C\",\"files\":{\"same\":0,\"modified\":1,\"added\":0,\"removed\":1},"
     "\"lines\":{\"same\":1,\"modified\":0,\"added\":1,\"removed\":1},\"code\":{\"same\":1,\"modified\":0,\"added\":0,"
     "\"removed\":1},\"comments\":{\"same\":0,\"modified\":0,\"added\":0,\"removed\":0},\"blanks\":{\"same\":0,"
     "\"modified\":0,\"added\":1,\"removed\":0}}\n"
     "{\"type\":\"diff_summary\",\"files\":{\"same\":0,\"modified\":1,\"added\":0,\"removed\":1},"
     "\"lines\":{\"same\":1,\"modified\":0,\"added\":1,\"removed\":1},\"code\":{\"same\":1,\"modified\":0,\"added\":0,"
     "\"removed\":1},\"comments\":{\"same\":0,\"modified\":0,\"added\":0,\"removed\":0},\"blanks\":{\"same\":0,"
     "\"modified\":0,\"added\":1,\"removed\":0},\"approximate\":0,\"errors\":0}\n",
     "",
     0},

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
     "",
     0},
    {{"--annotate", "--format=json", "a.c", "-r=0"},
     "{\"type\":\"begin\",\"version\":1,\"files\":1}\n"
     "{\"type\":\"line\",\"index\":1,\"name\":\"%W%/a.c\",\"line\":1,\"class\":\"code\",\"language\":\"C\","
     "\"text\":\"int a; // x\"}\n"
     "{\"type\":\"line\",\"index\":1,\"name\":\"%W%/a.c\",\"line\":2,\"class\":\"blank\",\"language\":\"C\","
     "\"text\":\"\"}\n" +
         FileA +
         ",\"language\":\"C\",\"code\":1,\"comments\":0,\"blanks\":1}\n"
         "{\"type\":\"language\",\"language\":\"C\",\"files\":1,\"lines\":2,\"code\":1,\"comments\":0,\"blanks\":1}\n"
         "{\"type\":\"summary\",\"files\":1,\"size\":13,\"lines\":2,\"blank_lines\":1,\"not_blank_lines\":1,"
         "\"elapsed_ms\":0,\"errors\":0}\n",
     "",
     0},
    {{"--annotate", "--format=csv", "a.c", "b.py", "-r=0"},
     "name,line,class,language,text\r\n%W%/a.c,1,code,C,int a; // x\r\n%W%/a.c,2,blank,C,\r\n"
     "%W%/b.py,1,comment,Python,# c\r\n",
     "",
     0},
    {{"--annotate", "-s", "--format=csv", "a.c", "b.py", "-r=0"},
     CsvLanguageHeader + ",,2,,,C,1,0,1,\r\n,,1,,,Python,0,1,0,\r\n,17,3,1,2,,1,1,1,\r\n",
     "",
     0},
    {{"--annotate", "-s", "*.c", "*.py", "-r=0"},
     "Command line: nolvex --annotate -s '*.c' '*.py' -r=0\n" + LanguageSummary,
     "",
     0},

    // --lang-map acts with -l only, before every other rule; a mask with "/" is matched
    // against the path below the mask's directory, the first matching value wins.
    {{"-l", "--lang-map=*.PY=c", "--lang-map=*.py=python", "--format=csv", "b.py", "-r=0"},
     CsvLanguageHeader + "%W%/b.py,4,1,0,1,C,1,0,0,b.py\r\n",
     "",
     0},
    {{"--lang-map=*.py=c", "--format=csv", "b.py", "-r=0"}, CsvHeader + "%W%/b.py,4,1,0,1,b.py\r\n", "", 0},
    {{"-l", "--lang-map=sub/*=PYTHON", "--format=csv", "*.c", "--exclude=.*"},
     CsvLanguageHeader + "%W%/a.c,13,2,1,1,C,1,0,1,a.c\r\n%W%/build/gen.c,3,1,0,1,C,1,0,0,build/gen.c\r\n"
                         "%W%/sub/d.c,8,1,0,1,Python,1,0,0,sub/d.c\r\n",
     "",
     0},
    {{"-l", "--lang-map=d.c=python", "--format=csv", "sub/*.c"},
     CsvLanguageHeader + "%W%/sub/d.c,8,1,0,1,Python,1,0,0,d.c\r\n",
     "",
     0},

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
  tree.File("base/a.c", "int a; // x\n");
  tree.File("base/sub/d.c", "/* d */\n");
  tree.File("base/old.c", "o;\n");
  tree.File("w/tools/run", "#!/bin/sh\necho\n");
  tree.File("w/names.lst", "sub/d.c\r\n\r\n-w.txt\n");
  tree.File("w/names0", std::string("sub/d.c\0a.c\0", 12));
  tree.File("w/bad0", std::string("sub/d.c\0nope.c\0a.c\0", 19));
  tree.File("w/given.lst", ".hidden.c\nx.log\nbuild/gen.c\n");
  tree.File("w/locked.lst", "../secret.c\n");
  tree.File("w/locked2.lst", "../secret.c\nb.py\n");
  tree.File("w/.git/info/attributes", "v/kept.min.js -linguist-vendored\nv/main.go linguist-generated\n");
  for (const char* name : {"w/v/app.js", "w/v/copy.js"}) tree.File(name, "a;\n");
  tree.File("w/v/app.min.js", "m;\n");
  tree.File("w/v/kept.min.js", "k;\n");
  tree.File("w/v/node_modules/m.js", "n;\n");
  // Past the bytes that tell a Binary file, so that its lines would be annotated as soon as read.
  std::string generated = "// Code generated by x. DO NOT EDIT.\n";
  for (int i = 0; i < 1000; ++i) generated += "var x = 1\n";
  tree.File("w/v/gen.go", generated);
  tree.File("w/v/main.go", "package main\n");
  tree.File("w/v/plain.go", "package p\n");
  tree.File(
      "w/r1.json",
      "{\"type\":\"begin\",\"version\":1,\"files\":2}\n"
      "{\"type\":\"language\",\"language\":\"C\",\"files\":2,\"lines\":3,\"code\":2,\"comments\":0,\"blanks\":1}\n"
      "{\"type\":\"summary\",\"files\":2,\"size\":16,\"lines\":3,\"blank_lines\":1,\"not_blank_lines\":2,"
      "\"elapsed_ms\":5,\"errors\":0}\n");
  tree.File(
      "w/r2.json",
      "{\"type\":\"begin\",\"version\":1,\"files\":4}\n"
      "{\"type\":\"error\",\"name\":\"/r/x.c\",\"path\":\"x.c\",\"kind\":\"TFileOpenError\",\"message\":\"m\"}\n"
      "{\"type\":\"language\",\"language\":\"C\",\"files\":1,\"lines\":2,\"code\":1,\"comments\":0,\"blanks\":1}\n"
      "{\"type\":\"language\",\"language\":\"Python\",\"files\":2,\"lines\":2,\"code\":0,\"comments\":2,\"blanks\":0}\n"
      "{\"type\":\"directory\",\"name\":\"/r/src\",\"path\":\"src\",\"files\":2,\"size\":9,\"lines\":3,"
      "\"blank_lines\":1,\"not_blank_lines\":2,\"code\":1,\"comments\":1,\"blanks\":1}\n"
      "{\"type\":\"directory\",\"name\":\"/r\",\"path\":\".\",\"files\":1,\"size\":4,\"lines\":1,\"blank_lines\":0,"
      "\"not_blank_lines\":1,\"code\":0,\"comments\":1,\"blanks\":0}\n"
      "{\"type\":\"summary\",\"files\":3,\"size\":13,\"lines\":4,\"blank_lines\":1,\"not_blank_lines\":3,"
      "\"elapsed_ms\":1,\"errors\":1}\n");
  ::chmod(tree.File("secret.c", "s\n").c_str(), 0);
  const std::string work = tree.Path("w");
  E2E::TRunOptions unprivileged;  // so that the unreadable file stays unreadable under root
  unprivileged.Unprivileged = true;
  for (const TPairRow& row : Rows) {
    const TRunResult r = RunNolvex(row.Args, work, unprivileged);
    SCOPED_TRACE(E2E::Trace(r, &tree));
    EXPECT_EQ(MaskVarying(r.Out), WithTag(WithTag(row.Out, "%W%", work), "%B%", tree.Path("base")));
    EXPECT_EQ(r.Err, row.Err);
    EXPECT_EQ(r.ExitCode, row.ExitCode);
  }
}

// --rev with the options it meets: r/ holds a.c, b.py and sub/d.c as above, committed, and
// then a.c changed in the work tree (the revision's a.c is counted, not the work tree's);
// branch bin has nul.dat too.
const TPairRow RevisionRows[] = {
    {{"--rev=HEAD", "-s", "*.c"},
     "Command line: nolvex --rev=HEAD -s '*.c'\nProcessed files: 2\nTotal size: 21 bytes\nElapsed time: <time>\n"
     "All lines: 3\nAll blank lines: 1\nAll not blank lines: 2 \n",
     "",
     0},
    {{"--rev=HEAD", "-l", "-s", "*"},
     "Command line: nolvex --rev=HEAD -l -s '*'\nProcessed files: 3\nTotal size: 25 bytes\nElapsed time: <time>\n"
     "All lines: 4\nAll blank lines: 1\nAll not blank lines: 3 \n"
     "Language         Files      Lines       Code   Comments     Blanks\n"
     "C                    2          3          1          1          1\n"
     "Python               1          1          0          1          0\n"
     "Total                3          4          1          2          1\n",
     "",
     0},
    {{"--rev=HEAD", "--format=json", "-l", "sub/*"},
     "{\"type\":\"begin\",\"version\":1,\"files\":1}\n"
     "{\"type\":\"file\",\"index\":1,\"name\":\"HEAD:sub/d.c\",\"path\":\"d.c\",\"size\":8,\"lines\":1,"
     "\"blank_lines\":0,\"not_blank_lines\":1,\"language\":\"C\",\"code\":0,\"comments\":1,\"blanks\":0}\n"
     "{\"type\":\"language\",\"language\":\"C\",\"files\":1,\"lines\":1,\"code\":0,\"comments\":1,\"blanks\":0}\n"
     "{\"type\":\"summary\",\"files\":1,\"size\":8,\"lines\":1,\"blank_lines\":0,\"not_blank_lines\":1,"
     "\"elapsed_ms\":0,\"errors\":0}\n",
     "",
     0},
    {{"--rev=HEAD", "--format=csv", "--exclude=*.py", "*"},
     CsvHeader + "HEAD:a.c,13,2,1,1,a.c\r\nHEAD:sub/d.c,8,1,0,1,sub/d.c\r\n",
     "",
     0},
    {{"--rev=HEAD", "-s", "--format=csv", "--exclude=sub/*", "*"}, CsvHeader + ",17,3,1,2,\r\n", "", 0},
    {{"--rev=HEAD", "-l", "-s", "--format=csv", "*.c"},
     CsvLanguageHeader + ",,3,,,C,1,1,1,\r\n,21,3,1,2,,1,1,1,\r\n",
     "",
     0},
    {{"--rev=HEAD", "--exclude-dir=sub", "-s", "--format=json", "*.c"},
     "{\"type\":\"begin\",\"version\":1,\"files\":1}\n"
     "{\"type\":\"summary\",\"files\":1,\"size\":13,\"lines\":2,\"blank_lines\":1,\"not_blank_lines\":1,"
     "\"elapsed_ms\":0,\"errors\":0}\n",
     "",
     0},
    // --annotate: the blobs' lines, named REV:path; --lang-map before the name, its path the
    // one below the mask's directory; a blob with a NUL is Binary, whatever maps it.
    {{"--rev=HEAD", "--annotate", "--format=csv", "*.c", "*.py", "-r=0"},
     "name,line,class,language,text\r\nHEAD:a.c,1,code,C,int a; // x\r\nHEAD:a.c,2,blank,C,\r\n"
     "HEAD:b.py,1,comment,Python,# c\r\n",
     "",
     0},
    {{"--rev=HEAD", "-l", "--lang-map=*.c=python", "--format=csv", "a.c", "b.py"},
     CsvLanguageHeader + "HEAD:a.c,13,2,1,1,Python,1,0,1,a.c\r\nHEAD:b.py,4,1,0,1,Python,0,1,0,b.py\r\n",
     "",
     0},
    {{"--rev=HEAD", "-l", "--lang-map=d.c=python", "--lang-map=sub/d.c=c", "--format=csv", "sub/*.c"},
     CsvLanguageHeader + "HEAD:sub/d.c,8,1,0,1,Python,1,0,0,d.c\r\n",
     "",
     0},
    {{"--rev=bin", "-l", "--lang-map=*.dat=c", "--format=csv", "*.dat"},
     CsvLanguageHeader + "bin:nul.dat,6,2,0,2,Binary,0,0,0,nul.dat\r\n",
     "",
     0},
    {{"--rev=bin", "--lang-map=*.dat=c", "--include-lang=c", "-s", "--format=csv", "*.dat", "*.c", "-r=0"},
     CsvLanguageHeader + ",,2,,,C,1,0,1,\r\n,13,2,1,1,,1,0,1,\r\n",
     "",
     0},
    {{"--rev=HEAD", "--format=json", "*.none"},
     "{\"type\":\"begin\",\"version\":1,\"files\":0}\n"
     "{\"type\":\"summary\",\"files\":0,\"size\":0,\"lines\":0,\"blank_lines\":0,\"not_blank_lines\":0,"
     "\"elapsed_ms\":0,\"errors\":0}\n",
     "",
     0},
};

TEST(TOptionPairsTest, RevisionRowsCountTheCommittedFilesWithEachOption) {
  SKIP_WITHOUT_GIT();
  E2E::TTempTree tree;
  tree.File("r/a.c", "int a; // x\n\n");
  tree.File("r/b.py", "# c\n");
  tree.File("r/sub/d.c", "/* d */\n");
  const std::string work = tree.Path("r");
  GitTest::Git(work, "init -q");
  GitTest::Git(work, "add -A");
  GitTest::Git(work, "commit -q -m c");
  // Branch bin adds a file with a NUL; the work tree goes back to HEAD's files.
  GitTest::Git(work, "checkout -q -b bin");
  tree.File("r/nul.dat", std::string("a\0b\nc\n", 6));
  GitTest::Git(work, "add nul.dat");
  GitTest::Git(work, "commit -q -m bin");
  GitTest::Git(work, "checkout -q -");
  tree.File("r/a.c", "changed after the commit\n");
  for (const TPairRow& row : RevisionRows) {
    const TRunResult r = RunNolvex(row.Args, work);
    SCOPED_TRACE(E2E::Trace(r, &tree));
    EXPECT_EQ(MaskVarying(r.Out), WithTag(row.Out, "%W%", work));
    EXPECT_EQ(r.Err, row.Err);
    EXPECT_EQ(r.ExitCode, row.ExitCode);
  }
}

}  // namespace
