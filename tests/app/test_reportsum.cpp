/*
 * Feeds hand-built JSON-lines reports to a TReportSum and checks both the sums it gives back and
 * the texts it refuses. Small string builders put a report together from a begin line, rows and a
 * summary line, and AddReports takes the text with a source name that its errors quote. One sum
 * can take several reports, in one text or over several calls, and the totals, rows and tables are
 * read after that. The order of the reports matters, since rows and directory groups keep the
 * order in which they were first met.
 */
#include "app/Nolvex.ReportSum.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using Nolvex::TReportSum;

// Ends in a newline because the error cases count lines: a report made of Begin and Summary()
// takes exactly two.
const std::string Begin = "{\"type\":\"begin\",\"version\":1,\"files\":1}\n";
// The numbers are passed as text so that a case can write -1 or the 64-bit maximum straight into
// the JSON. The other counts are fixed: elapsed_ms is 3, so two summaries give 6.
std::string Summary(const std::string& files = "1", const std::string& size = "10") {
  return "{\"type\":\"summary\",\"files\":" + files + ",\"size\":" + size +
         ",\"lines\":2,\"blank_lines\":0,\"not_blank_lines\":2,\"elapsed_ms\":3,\"errors\":0}\n";
}
// Only the code count varies while lines stays 2, so a row can claim more code than lines; the sum
// takes the counts as written.
std::string Language(const std::string& name, const std::string& code = "2") {
  return "{\"type\":\"language\",\"language\":\"" + name + "\",\"files\":1,\"lines\":2,\"code\":" + code +
         ",\"comments\":0,\"blanks\":0}\n";
}
std::string Directory(const std::string& name, const std::string& path, const std::string& lines) {
  return "{\"type\":\"directory\",\"name\":\"" + name + "\",\"path\":\"" + path +
         "\",\"files\":1,\"size\":5,\"lines\":" + lines + ",\"blank_lines\":0,\"not_blank_lines\":" + lines + "}\n";
}

// Error is compared with the start of the message only, so a row may leave out what follows it.
// What just labels the trace.
struct TBadReport {
  const char* What;
  std::string Text;
  const char* Error;
};

TEST(TReportSumTest, ABadReportNamesItsSourceAndLine) {
  const std::string max = std::to_string(std::numeric_limits<std::int64_t>::max());
  const TBadReport cases[] = {
      {"empty", "", "Report \"r.json\", line 1: no report"},
      {"another version", "{\"type\":\"begin\",\"version\":2,\"files\":1}\n",
       "Report \"r.json\", line 1: the schema version is 2, this program reads version 1"},
      {"negative files", "{\"type\":\"begin\",\"version\":1,\"files\":-1}\n",
       "Report \"r.json\", line 1: a negative number of files"},
      {"no version", "{\"type\":\"begin\",\"files\":1}\n", "Report \"r.json\", line 1: no integer \"version\""},
      {"broken line", Begin + "{\"type\":\"file\",\"index\":1\n" + Summary(),
       "Report \"r.json\", line 2: column 25: expected '}'"},
      {"no summary", Begin + Language("C"),
       "Report \"r.json\", line 2: the report that begins at line 1 has no summary"},
      {"begin inside a report", Begin + Begin + Summary(),
       "Report \"r.json\", line 2: the report that begins at line 1 has no summary"},
      {"row outside a report", Language("C"), "Report \"r.json\", line 1: a \"language\" object outside a report"},
      {"unknown type", Begin + "{\"type\":\"diff_summary\"}\n", "Report \"r.json\", line 2: an object of unknown type"},
      {"no type", Begin + "{\"files\":1}\n", "Report \"r.json\", line 2: no string \"type\""},
      {"summary short of a field", Begin + "{\"type\":\"summary\",\"files\":1}\n",
       "Report \"r.json\", line 2: no integer \"size\""},
      {"empty line", Begin + "\n" + Summary(), "Report \"r.json\", line 2: an empty line"},
      {"sum out of range", Begin + Summary("1", max) + Begin + Summary("1", "1"),
       "Report \"r.json\", line 4: the sum of \"size\" is out of the 64-bit range"},
      {"language and none", Begin + Language("C") + Summary() + Begin + Summary(),
       "Report \"r.json\", line 5: reports with language rows (-l) and without cannot be summed together"},
      {"directories and none", Begin + Directory("/w", ".", "2") + Summary() + Begin + Summary(),
       "Report \"r.json\", line 5: reports with directory rows (--by-dir) and without cannot be summed together"},
      {"directory short of a count", Begin + "{\"type\":\"directory\",\"name\":\"/w\",\"path\":\".\",\"files\":1}\n",
       "Report \"r.json\", line 2: no integer \"size\""},
      {"directory without its path",
       Begin + "{\"type\":\"directory\",\"name\":\"/w\",\"files\":1,\"size\":1,\"lines\":1,\"blank_lines\":0,"
               "\"not_blank_lines\":1}\n",
       "Report \"r.json\", line 2: no string \"path\""},
  };
  for (const TBadReport& c : cases) {
    SCOPED_TRACE(c.What);
    // A new sum for each case, so that nothing left by a refused text can reach the next one.
    TReportSum sum;
    try {
      sum.AddReports(c.Text, "r.json");
      ADD_FAILURE() << "accepted";
    } catch (const Nolvex::TReportError& error) {
      EXPECT_TRUE(std::string(error.what()).starts_with(c.Error)) << error.what();
    }
  }
}

TEST(TReportSumTest, RowsAddUpByTheirTextFieldsInTheOrderFirstMet) {
  TReportSum sum;
  sum.AddReports(Begin + Language("C", "5") + Directory("/w/src", "src", "4") + Directory("/w/doc", "doc", "1") +
                     Summary(),
                 "a");
  // /w/doc was second in the first report and comes before /w/src/x here; a merged row keeps its
  // first place, and a new one goes to the end.
  sum.AddReports(Begin + Language("Go", "7") + Language("C", "1") + Directory("/w/doc", "doc", "2") +
                     Directory("/w/src/x", "src/x", "8") + Summary("1", "-1"),
                 "b");
  const std::vector<Nolvex::TSumRow> directories = sum.Rows("directory");
  ASSERT_EQ(directories.size(), 3U);
  EXPECT_EQ(directories[0].Text("name"), "/w/src");
  EXPECT_EQ(directories[0].Number("lines"), 4);
  EXPECT_EQ(directories[1].Text("name"), "/w/doc");
  EXPECT_EQ(directories[1].Number("lines"), 3);
  EXPECT_EQ(directories[1].Number("files"), 2);
  EXPECT_EQ(directories[2].Text("name"), "/w/src/x");
  EXPECT_EQ(sum.Totals().Files, 2);
  EXPECT_EQ(sum.Totals().TotalSize, 9);  // a size of -1 (not known) is added as a run adds it
  EXPECT_EQ(sum.ElapsedMs(), 6);
  EXPECT_EQ(sum.FoundFiles(), 2);
  // The writers' table: most code first, whatever order the reports had.
  const std::vector<Nolvex::TLanguageRow> languages = sum.LanguageTotals().Rows();
  // C was met first and has 5 + 1 = 6 lines of code, but Go has 7 and leads.
  ASSERT_EQ(languages.size(), 2U);
  EXPECT_EQ(languages[0].Language, "Go");
  EXPECT_EQ(languages[1].Language, "C");
  EXPECT_EQ(languages[1].Counts.Code, 6);
  EXPECT_EQ(languages[1].Files, 2);
}

// The table one run over both trees would print: each mask's directory's rows together, in
// the order the groups were first met, the directory itself first and the others in the
// walk's order (case ignored); rows of listed names last, as listed; a directory met twice
// is one row, with the path first met.
TEST(TReportSumTest, DirectoryRowsComeInTheWalksOrder) {
  TReportSum sum;
  // Where a name is longer than its path, the row belongs to the directory left when the path is
  // taken off: /w/src with src to /w, /v/b with b to /v. Where both are equal, as for lib/a, it is
  // a listed name. So /w is met before /v, although the rows of these two directories themselves
  // come only in the next call.
  sum.AddReports(Begin + Directory("/w/src", "src", "1") + Directory("lib/a", "lib/a", "2") +
                     Directory("/v/b", "b", "3") + Summary(),
                 "a");
  // /w/src returns with the path src2: the name decides, so its 7 lines join the earlier 1 and the
  // path stays src. /w/Doc and /w/doc sort side by side but stay two rows.
  sum.AddReports(Begin + Directory("/w/Doc", "Doc", "4") + Directory("/w", ".", "5") + Directory("/v", ".", "6") +
                     Directory("/w/src", "src2", "7") + Directory("/w/doc", "doc", "8") + Directory("/v/a", "a", "9") +
                     Directory("/w/src/x", "src/x", "1") + Directory("/z", "/z", "2") + Summary(),
                 "b");
  ASSERT_TRUE(sum.HasDirectories());
  const Nolvex::TDirectoryTotals totals = sum.DirectoryTotals();
  std::string rows;
  for (const Nolvex::TDirectoryRow& row : totals.Rows())
    rows += row.Name + " " + row.Path + " " + std::to_string(row.Totals.Lines) + "; ";
  EXPECT_EQ(rows,
            "/w . 5; /w/Doc Doc 4; /w/doc doc 8; /w/src src 8; /w/src/x src/x 1; /v . 6; /v/a a 9; /v/b b 3; "
            "lib/a lib/a 2; /z /z 2; ");
}

// Error objects come back as written; a name that is not UTF-8 with its exact bytes.
TEST(TReportSumTest, ErrorObjectsKeepTheirNamesBytes) {
  TReportSum sum;
  // The readable texts hold U+FFFD in place of the raw byte, so the exact name can come only from
  // name_bytes and path_bytes. The second object has neither, and its name is taken as it stands.
  sum.AddReports(Begin +
                     "{\"type\":\"error\",\"name\":\"a\ufffd.c\",\"name_bytes\":\"Yf8uYw==\",\"path\":\"\ufffd.c\","
                     "\"path_bytes\":\"/y5j\",\"kind\":\"K\",\"message\":\"M\"}\n"
                     "{\"type\":\"error\",\"name\":\"b.c\",\"kind\":\"K2\",\"message\":\"M2\"}\n" +
                     Summary(),
                 "a");
  ASSERT_EQ(sum.ErrorObjects().size(), 2U);
  EXPECT_EQ(sum.ErrorObjects()[0].Name, "a\xFF.c");
  EXPECT_EQ(sum.ErrorObjects()[0].Path, "\xFF.c");
  EXPECT_EQ(sum.ErrorObjects()[1].Name, "b.c");
  EXPECT_EQ(sum.ErrorObjects()[1].Path, "");  // written before errors had a path
  EXPECT_EQ(sum.ErrorObjects()[1].Kind, "K2");
  EXPECT_EQ(sum.ErrorObjects()[1].Message, "M2");
  // Bytes that cannot be decoded refuse the report; the readable name "x" is no fallback.
  EXPECT_THROW(sum.AddReports(Begin +
                                  "{\"type\":\"error\",\"name\":\"x\",\"name_bytes\":\"!\",\"kind\":\"K\","
                                  "\"message\":\"M\"}\n" +
                                  Summary(),
                              "b"),
               Nolvex::TReportError);
}

// "Other" and "Binary" are rows a run's table shows, though no language of the table.
TEST(TReportSumTest, ALanguageThisProgramDoesNotKnowIsAnError) {
  TReportSum known;
  known.AddReports(Begin + Language("Other") + Language("Binary", "0") + Summary(), "a");
  EXPECT_EQ(known.LanguageTotals().Rows().size(), 2U);
  TReportSum sum;
  // AddReports takes the unknown name without an error, as it sums rows by their text; the name is
  // looked up only when the table is built.
  sum.AddReports(Begin + Language("Other") + Language("No Such Language") + Summary(), "a");
  EXPECT_THROW(sum.LanguageTotals(), Nolvex::TReportError);
}

}  // namespace
