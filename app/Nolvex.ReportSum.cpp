#include "app/Nolvex.ReportSum.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>

#include "filesearch/Brix.NameOrder.h"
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
constexpr std::string_view DirectoryKeys[] = {"files", "size", "lines", "blank_lines", "not_blank_lines"};

// Where a row of the directory table goes among the rows of a sum: its group (the mask's
// directory, first met first; listed names last) and its place in the group.
struct TDirectoryPlace {
  std::size_t Group = 0;
  bool Own = false;  // the mask's directory itself: first in its group
  std::string Key;   // the walk's order key of the name; empty for listed names
  std::size_t Met = 0;
};

// The mask's directory of a row: its name less the separator and its path. nullopt for a
// row of listed names, whose path is its name.
std::optional<std::string_view> MaskDirOf(const TDirectoryRow& row) {
  if (row.Name == row.Path) return std::nullopt;
  if (row.Path == ".") return row.Name;
  const std::string_view name = row.Name;
  if (name.size() > row.Path.size() && name.ends_with(row.Path))
    return name.substr(0, name.size() - row.Path.size() - 1);
  return name;  // not a path below its name: a group of its own
}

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

  // The exact bytes of a name field: KEY, or KEY_bytes (base64) where the writer gave them.
  std::string ExactText(std::string_view key) const {
    std::string text = RequiredText(key);
    const std::string bytesKey = std::string(key) + "_bytes";
    if (object_.Find(bytesKey) != nullptr && !Brix::DecodeBase64(RequiredText(bytesKey), text))
      Fail("\"" + bytesKey + "\" is not base64");
    return text;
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
      // A report written before errors had a path gives "" for it.
      std::string path = object_.Find("path") != nullptr ? ExactText("path") : std::string();
      sum_.errorObjects_.push_back({ExactText("name"), std::move(path), RequiredText("kind"), RequiredText("message")});
      return;
    }
    if (type == "language") {
      RequiredText("language");
      for (const std::string_view key : LanguageKeys) Required(key);
      hasLanguages_ = true;
      return AddRow(type);
    }
    if (type == "directory") {
      for (const std::string_view key : DirectoryKeys) Required(key);
      hasDirectories_ = true;
      return AddDirectoryRow();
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
    hasDirectories_ = false;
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
    // Nor does a table by directory.
    if (values[0] > 0) ++(hasDirectories_ ? sum_.directoryReports_ : sum_.undividedReports_);
    if (sum_.directoryReports_ > 0 && sum_.undividedReports_ > 0)
      Fail("reports with directory rows (--by-dir) and without cannot be summed together");
    beginLine_ = 0;
    ++reports_;
  }

  void AddRow(const std::string& type) {
    // A row is who it names: every text field but the type, keys included.
    std::string identity;
    std::vector<std::pair<std::string, std::string>> texts;
    for (const Brix::TFlatJsonField& field : object_.Fields) {
      if (field.IsText && field.Key != "type") {
        identity.append(field.Key).append(1, '\0').append(field.Text).append(1, '\0');
        texts.emplace_back(field.Key, field.Text);
      }
    }
    AddNumbers(type, std::move(identity), std::move(texts));
  }

  // A directory is who its exact name says, as the run's table merges its rows by name; its
  // texts are the exact name and the path first met.
  void AddDirectoryRow() {
    std::string name = ExactText("name");
    std::string path = ExactText("path");
    std::string identity = name;
    AddNumbers("directory", std::move(identity), {{"name", std::move(name)}, {"path", std::move(path)}});
  }

  // Adds the object's integers to the row of kind type named identity, made with texts
  // when it is new.
  void AddNumbers(const std::string& type, std::string identity,
                  std::vector<std::pair<std::string, std::string>> texts) {
    auto kind = std::find_if(sum_.kinds_.begin(), sum_.kinds_.end(),
                             [&](const TReportSum::TKindRows& k) { return k.Type == type; });
    if (kind == sum_.kinds_.end()) kind = sum_.kinds_.insert(sum_.kinds_.end(), {type, {}, {}});
    const auto [found, added] = kind->Index.emplace(std::move(identity), kind->Rows.size());
    if (added) kind->Rows.emplace_back().Texts = std::move(texts);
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
  bool hasDirectories_ = false;   // the open report has directory rows
  Brix::TFlatJsonObject object_;  // reused for every line
};

void TReportSum::AddReports(std::string_view text, std::string_view source) { TReportReader(*this, source).Read(text); }

void TReportSum::AddReportFile(const std::string& source) {
  std::string text;
  std::string reason;
  const auto take = [&text](std::string_view piece) { text.append(piece); };
  if (!Platform::ReadWholeStream(source == "-" ? std::string() : source, take, reason)) {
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
    // "Other" and "Binary" are no rows of the language table, yet a run's table may show them.
    const std::optional<TLanguageId> id = name == LanguageName(OtherLanguage)    ? OtherLanguage
                                          : name == LanguageName(BinaryLanguage) ? BinaryLanguage
                                                                                 : FindLanguage(name);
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

TDirectoryTotals TReportSum::DirectoryTotals() const {
  std::vector<TDirectoryRow> rows;
  for (const TSumRow& sumRow : Rows("directory")) {
    TDirectoryRow& row = rows.emplace_back();
    row.Name = sumRow.Text("name");
    row.Path = sumRow.Text("path");
    row.Totals.Files = sumRow.Number("files");
    row.Totals.TotalSize = sumRow.Number("size");
    row.Totals.Lines = sumRow.Number("lines");
    row.Totals.BlankLines = sumRow.Number("blank_lines");
    row.Totals.NotBlankLines = sumRow.Number("not_blank_lines");
    row.Counts = {.Lines = row.Totals.Lines,
                  .Code = sumRow.Number("code"),
                  .Comments = sumRow.Number("comments"),
                  .Blanks = sumRow.Number("blanks")};
  }
  std::vector<TDirectoryPlace> places(rows.size());
  std::map<std::string_view, std::size_t> groups;  // mask's directory -> group, first met first
  const bool native = Platform::HasNativeNameOrder();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    TDirectoryPlace& place = places[i];
    place.Met = i;
    const std::optional<std::string_view> maskDir = MaskDirOf(rows[i]);
    if (!maskDir) {
      place.Group = rows.size();  // after every mask's group, as listed names follow the masks' files
      continue;
    }
    place.Group = groups.emplace(*maskDir, groups.size()).first->second;
    place.Own = rows[i].Path == ".";
    Brix::AppendWalkOrderKey(rows[i].Name, native, place.Key);
  }
  std::vector<std::size_t> order(rows.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const TDirectoryPlace& x = places[a];
    const TDirectoryPlace& y = places[b];
    if (x.Group != y.Group) return x.Group < y.Group;
    if (x.Group == rows.size()) return x.Met < y.Met;  // listed names: as listed
    if (x.Own != y.Own) return x.Own;
    if (x.Key != y.Key) return x.Key < y.Key;
    if (rows[a].Name != rows[b].Name) return rows[a].Name < rows[b].Name;
    return x.Met < y.Met;
  });
  std::vector<TDirectoryRow> sorted;
  sorted.reserve(rows.size());
  for (const std::size_t i : order) sorted.push_back(std::move(rows[i]));
  return TDirectoryTotals(std::move(sorted));
}

}  // namespace Nolvex
