#include "app/Nolvex.ReportSum.h"

#include <algorithm>
#include <limits>
#include <map>

#include "linecount/Nolvex.Languages.h"
#include "platform/Platform.h"
#include "util/Brix.FlatJson.h"
#include "util/Brix.TextEncoders.h"

namespace Nolvex {

namespace {

// The one schema version this program writes and reads.
constexpr std::int64_t ReportVersion = 1;

constexpr std::string_view SummaryKeys[] = {"files",           "size",       "lines", "blank_lines",
                                            "not_blank_lines", "elapsed_ms", "errors"};
constexpr std::string_view LanguageKeys[] = {"files", "lines", "code", "comments", "blanks"};

}  // namespace

std::int64_t TSumRow::Number(std::string_view key) const {
  for (const auto& [name, value] : Numbers) {
    if (name == key) return value;
  }
  return 0;
}

std::string_view TSumRow::Text(std::string_view key) const {
  for (const auto& [name, value] : Texts) {
    if (name == key) return value;
  }
  return {};
}

// Reads one source into a sum, line by line; every error names the source and the line.
class TReportReader {
public:
  TReportReader(TReportSum& sum, std::string_view source) : sum_(sum), source_(source) {}

  void Read(std::string_view text) {
    while (!text.empty()) {
      const std::size_t end = text.find('\n');
      std::string_view line = text.substr(0, end);
      text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
      ++lineNumber_;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      Line(line);
    }
    if (beginLine_ != 0) Fail("the report that begins at line " + std::to_string(beginLine_) + " has no summary");
    if (reports_ == 0) Fail("no report (a begin object was expected)");
  }

private:
  [[noreturn]] void Fail(const std::string& what) const {
    const std::string name = source_ == "-" ? std::string("standard input") : "\"" + std::string(source_) + "\"";
    throw TReportError("Report " + name + ", line " + std::to_string(std::max<std::int64_t>(lineNumber_, 1)) + ": " +
                       what);
  }

  std::int64_t Required(std::string_view key) const {
    const Brix::TFlatJsonField* field = object_.Find(key);
    if (field == nullptr || field->IsText) Fail("no integer \"" + std::string(key) + "\"");
    return field->Number;
  }

  std::string RequiredText(std::string_view key) const {
    const Brix::TFlatJsonField* field = object_.Find(key);
    if (field == nullptr || !field->IsText) Fail("no string \"" + std::string(key) + "\"");
    return field->Text;
  }

  void Add(std::int64_t& to, std::int64_t value, std::string_view key) const {
    constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();
    if ((value > 0 && to > Max - value) || (value < 0 && to < Min - value))
      Fail("the sum of \"" + std::string(key) + "\" is out of the 64-bit range");
    to += value;
  }

  void Line(std::string_view line) {
    if (line.empty()) Fail("an empty line");
    std::string error;
    if (!Brix::ParseFlatJsonObject(line, object_, error)) Fail(error);
    const std::string type = RequiredText("type");
    if (type == "begin") return Begin();
    if (beginLine_ == 0) Fail("a \"" + type + "\" object outside a report (no begin object before it)");
    if (type == "file") return;
    if (type == "error") {
      // A name that is not UTF-8 keeps its exact bytes in "name_bytes", as the writer put them.
      std::string name = RequiredText("name");
      if (object_.Find("name_bytes") != nullptr && !Brix::DecodeBase64(RequiredText("name_bytes"), name))
        Fail("\"name_bytes\" is not base64");
      sum_.errorObjects_.push_back({std::move(name), RequiredText("kind"), RequiredText("message")});
      return;
    }
    if (type == "language") {
      RequiredText("language");
      for (const std::string_view key : LanguageKeys) Required(key);
      hasLanguages_ = true;
      return AddRow(type);
    }
    if (type == "directory") {
      RequiredText("name");
      return AddRow(type);
    }
    if (type == "summary") return Summary();
    Fail("an object of unknown type \"" + type + "\"");
  }

  void Begin() {
    if (beginLine_ != 0) Fail("the report that begins at line " + std::to_string(beginLine_) + " has no summary");
    const std::int64_t version = Required("version");
    if (version != ReportVersion)
      Fail("the schema version is " + std::to_string(version) + ", this program reads version " +
           std::to_string(ReportVersion));
    const std::int64_t files = Required("files");
    if (files < 0) Fail("a negative number of files");
    Add(sum_.foundFiles_, files, "files");
    beginLine_ = lineNumber_;
    hasLanguages_ = false;
  }

  void Summary() {
    std::int64_t values[std::size(SummaryKeys)];
    for (std::size_t i = 0; i < std::size(SummaryKeys); ++i) values[i] = Required(SummaryKeys[i]);
    TTotalStats& totals = sum_.totals_;
    std::int64_t* targets[] = {&totals.Files,         &totals.TotalSize, &totals.Lines, &totals.BlankLines,
                               &totals.NotBlankLines, &sum_.elapsedMs_,  &sum_.errors_};
    for (std::size_t i = 0; i < std::size(SummaryKeys); ++i) Add(*targets[i], values[i], SummaryKeys[i]);
    // A table by language adds up to the line total only when every run had one.
    if (values[0] > 0) ++(hasLanguages_ ? sum_.languageReports_ : sum_.plainReports_);
    if (sum_.languageReports_ > 0 && sum_.plainReports_ > 0)
      Fail("reports with language rows (-l) and without cannot be summed together");
    beginLine_ = 0;
    ++reports_;
  }

  void AddRow(const std::string& type) {
    auto kind = std::find_if(sum_.kinds_.begin(), sum_.kinds_.end(),
                             [&](const TReportSum::TKindRows& k) { return k.Type == type; });
    if (kind == sum_.kinds_.end()) kind = sum_.kinds_.insert(sum_.kinds_.end(), {type, {}, {}});
    // A row is who it names: every text field but the type, keys included.
    std::string identity;
    for (const Brix::TFlatJsonField& field : object_.Fields) {
      if (field.IsText && field.Key != "type")
        identity.append(field.Key).append(1, '\0').append(field.Text).append(1, '\0');
    }
    const auto [found, added] = kind->Index.emplace(std::move(identity), kind->Rows.size());
    if (added) {
      TSumRow& row = kind->Rows.emplace_back();
      for (const Brix::TFlatJsonField& field : object_.Fields) {
        if (field.IsText && field.Key != "type") row.Texts.emplace_back(field.Key, field.Text);
      }
    }
    TSumRow& row = kind->Rows[found->second];
    for (const Brix::TFlatJsonField& field : object_.Fields) {
      if (field.IsText) continue;
      auto number =
          std::find_if(row.Numbers.begin(), row.Numbers.end(), [&](const auto& n) { return n.first == field.Key; });
      if (number == row.Numbers.end()) number = row.Numbers.insert(row.Numbers.end(), {field.Key, 0});
      Add(number->second, field.Number, field.Key);
    }
  }

  TReportSum& sum_;
  std::string_view source_;
  std::int64_t lineNumber_ = 0;
  std::int64_t beginLine_ = 0;  // the open report's begin; 0 outside a report
  std::int64_t reports_ = 0;
  bool hasLanguages_ = false;     // the open report has language rows
  Brix::TFlatJsonObject object_;  // reused for every line
};

void TReportSum::AddReports(std::string_view text, std::string_view source) { TReportReader(*this, source).Read(text); }

void TReportSum::AddReportFile(const std::string& source) {
  std::string text;
  std::string reason;
  if (!Platform::ReadWholeStream(source == "-" ? std::string() : source, text, reason)) {
    const std::string name = source == "-" ? std::string("standard input") : "\"" + source + "\"";
    throw TReportError("Unable to read report " + name + ": " + reason);
  }
  AddReports(text, source);
}

std::vector<TSumRow> TReportSum::Rows(std::string_view type) const {
  for (const TKindRows& kind : kinds_) {
    if (kind.Type == type) return kind.Rows;
  }
  return {};
}

TLanguageTotals TReportSum::LanguageTotals() const {
  TLanguageTotals totals;
  for (const TSumRow& row : Rows("language")) {
    const std::string_view name = row.Text("language");
    // "Other" is no row of the language table, yet a run's table may show it.
    const std::optional<TLanguageId> id = name == LanguageName(OtherLanguage) ? OtherLanguage : FindLanguage(name);
    if (!id)
      throw TReportError("A report names the language \"" + std::string(name) + "\", which this program does not know");
    TLanguageCounts counts;
    counts.Lines = row.Number("lines");
    counts.Code = row.Number("code");
    counts.Comments = row.Number("comments");
    counts.Blanks = row.Number("blanks");
    totals.AddRow(*id, row.Number("files"), counts);
  }
  return totals;
}

}  // namespace Nolvex
