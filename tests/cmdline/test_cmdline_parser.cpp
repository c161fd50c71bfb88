/*
 * Drives TBrixCmdLineParser through tables of argument lists and compares what it made of them. A
 * parser is given its arguments, then its prefixes, options and per-option settings, and only
 * Parse() sorts the arguments into options with values, unknown parameters and errors. The larger
 * tables flatten these three results into one string, so a row shows the whole effect of a command
 * line. Other tests cover registration, lookup by short or long name, quote removal, repeated and
 * checked values, and the usage text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmdline/Brix.CmdLineParser.h"

using namespace Brix;

namespace {

// Each character is a prefix of its own: with "-/" both -s and /s are short options, with "-" an
// argument that starts with a slash is plain text.
constexpr const char* PosixPrefixes = "-";
constexpr const char* WindowsPrefixes = "-/";

// The quotes keep an empty argument visible in a trace.
std::string Joined(const TArgv& args) {
  std::string text;
  for (const std::string& arg : args) text += "'" + arg + "' ";
  return text;
}

// A parser with the options of the application's edge cases plus one that needs a value.
TBrixCmdLineParser MakeParser(const TArgv& args, const char* prefixes, bool acceptAll) {
  // Nothing is parsed here, so a test can still add options and settings before it calls Parse().
  // The three options have one value kind each. Their order is relied on: Outcome prints options
  // in it, and tests read Options()[0] for "r" and Options()[3] for the first option they add.
  TBrixCmdLineParser parser(args);
  parser.SetShortOptionPrefixes(prefixes);
  parser.SetAcceptAllNonOptions(acceptAll);
  parser.RegisterOption("r", "recurse-depth", TClpValueKind::cvkOptional, false, "Recurse.", "X", "inout");
  parser.RegisterOption("s", "silent", TClpValueKind::cvkNone, false, "Silent.", "", "inout");
  parser.RegisterOption("o", "output", TClpValueKind::cvkRequired, false, "Output.", "FILE", "inout");
  return parser;
}

// Given options (name=raw value) | unknown parameters (text@position) | errors (param/message/position).
std::string Outcome(const TBrixCmdLineParser& parser) {
  // Positions are printed as stored, counted from zero, unlike in ErrorsStr(). Values are printed
  // raw, quotes included. An option without a value and one with an empty value look the same:
  // both -r and -r= give "r".
  std::string given, unknown, errors;
  for (const TClpOption& option : parser.Options()) {
    // Registered options stay in the list whether given or not, so those not given must be
    // skipped.
    if (!option.Exists) continue;
    given += given.empty() ? "" : " ";
    given += option.ShortName.empty() ? option.LongName : option.ShortName;
    if (!option.Value.empty()) given += "=" + option.Value;
  }
  for (const TClpUnknownParam& param : parser.UnknownParams()) {
    unknown += unknown.empty() ? "" : " ";
    unknown += param.Param + "@" + std::to_string(param.Position);
  }
  for (const TClpError& error : parser.Errors()) {
    errors += errors.empty() ? "" : "; ";
    errors += error.Param + "/" + error.ErrorMsg + "/" + std::to_string(error.Position);
  }
  return given + " | " + unknown + " | " + errors;
}

TEST(TBrixCmdLineParserTest, ClassifiesEveryFormOnBothPrefixSets) {
  struct TRow {
    const char* Arg;
    TClpParamType Windows;
    TClpParamType Posix;
  };
  using enum TClpParamType;
  // The form alone decides, not whether such an option is registered. A prefix followed by nothing
  // or by a bare "=" is invalid, while "-=x" counts as an option with an empty name and the value
  // x. A quote matters only as the first character, closed or not. The stop marker stands first,
  // yet the rows after it are still classified by their form.
  const TRow rows[] = {
      {"--", cptStopMarker, cptStopMarker},
      {"\"a b\"", cptQuotedString, cptQuotedString},
      {"\"-s", cptQuotedString, cptQuotedString},
      {"-", cptInvalid, cptInvalid},
      {"/", cptInvalid, cptString},
      {"-=", cptInvalid, cptInvalid},
      {"/=", cptInvalid, cptString},
      {"--=", cptInvalid, cptInvalid},
      {"--silent", cptLongOption, cptLongOption},
      {"---x", cptLongOption, cptLongOption},
      {"--recurse-depth=5", cptLongOptionWithValue, cptLongOptionWithValue},
      {"--=x", cptLongOptionWithValue, cptLongOptionWithValue},
      {"-s", cptShortOption, cptShortOption},
      {"-ifsl", cptShortOption, cptShortOption},
      {"/s", cptShortOption, cptString},
      {"/usr/include/*.h", cptShortOption, cptString},
      {"-r=5", cptShortOptionWithValue, cptShortOptionWithValue},
      {"-a=b=c", cptShortOptionWithValue, cptShortOptionWithValue},
      {"-=x", cptShortOptionWithValue, cptShortOptionWithValue},
      {"/r=5", cptShortOptionWithValue, cptString},
      {"a.txt", cptString, cptString},
      {"a=b", cptString, cptString},
      {"a\"b\"", cptString, cptString},
  };
  for (const char* prefixes : {WindowsPrefixes, PosixPrefixes}) {
    TArgv args;
    for (const TRow& row : rows) args.push_back(row.Arg);
    TBrixCmdLineParser parser = MakeParser(args, prefixes, true);
    parser.Parse();
    // Must hold before the loop below indexes Params() by the argument's number.
    ASSERT_EQ(parser.Params().size(), args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
      SCOPED_TRACE(std::string("prefixes '") + prefixes + "', argument '" + rows[i].Arg + "'");
      EXPECT_EQ(parser.Params()[i].Param, rows[i].Arg);
      // Compares pointers, not text. This works because the outer loop takes its values from these
      // same two constants.
      EXPECT_EQ(parser.Params()[i].ParamType, prefixes == WindowsPrefixes ? rows[i].Windows : rows[i].Posix);
    }
  }
}

// One command line with its expected result; the tables below differ only in whether non-options
// are accepted.
struct TParseCase {
  const char* Prefixes;
  TArgv Args;
  const char* Expected;  // see Outcome
};

// Read {"-r", "--", "x"} as an example: the stop marker cannot be the value of -r, so "r" is given
// without one; the marker itself is not reported, and x becomes an unknown parameter at its own
// position, 2. In {"-s", "x"} the option takes no value, so x is left over in the same way.
const TParseCase AcceptAllCases[] = {
    // Values by "=" and by the next argument.
    {WindowsPrefixes, {"-r", "5"}, "r=5 |  | "},
    {WindowsPrefixes, {"-r=5"}, "r=5 |  | "},
    {WindowsPrefixes, {"/r=5"}, "r=5 |  | "},
    {WindowsPrefixes, {"--recurse-depth=5"}, "r=5 |  | "},
    {WindowsPrefixes, {"--recurse-depth", "5"}, "r=5 |  | "},
    {WindowsPrefixes, {"-r", "*.txt"}, "r=*.txt |  | "},
    {WindowsPrefixes, {"-r", "\"a b\""}, "r=\"a b\" |  | "},
    {WindowsPrefixes, {"--recurse-depth=\"a b\""}, "r=\"a b\" |  | "},
    {WindowsPrefixes, {"-o=a=b"}, "o=a=b |  | "},
    {WindowsPrefixes, {"-r="}, "r |  | "},
    // An option never takes another option, the stop marker or an invalid form as its value.
    {WindowsPrefixes, {"-r", "-s"}, "r s |  | "},
    {WindowsPrefixes, {"-r", "--", "x"}, "r | x@2 | "},
    {WindowsPrefixes, {"-o"}, "o |  | o/Option requires value/0"},
    {WindowsPrefixes, {"-o", "-s"}, "s o |  | o/Option requires value/0"},  // registration order
    {WindowsPrefixes, {"-o", "-"}, "o | -@1 | o/Option requires value/0"},
    {WindowsPrefixes, {"-s", "x"}, "s | x@1 | "},
    // Errors: the parse goes on after each one.
    {WindowsPrefixes, {"-r5"}, " |  | r5/Unregistered option/0"},
    {WindowsPrefixes, {"-s=1", "a"}, "s | a@1 | s/Option does not accept value/0"},
    {WindowsPrefixes, {"--s", "--silent"}, "s |  | s/Unregistered option/0"},
    {WindowsPrefixes, {"-silent", "-recurse-depth=1"},
     " |  | silent/Unregistered option/0; recurse-depth/Unregistered option/1"},
    {WindowsPrefixes, {"-x", "*.txt"}, " | *.txt@1 | x/Unregistered option/0"},
    {WindowsPrefixes, {"-=x"}, " |  | /Unregistered option/0"},
    {WindowsPrefixes, {"--=x"}, " |  | /Unregistered option/0"},
    {WindowsPrefixes, {"---x"}, " |  | -x/Unregistered option/0"},
    {WindowsPrefixes, {"-", "/", "-=", "/=", "--="}, " | -@0 /@1 -=@2 /=@3 --=@4 | "},
    {WindowsPrefixes, {"\"a b.txt\"", "\"-s\""}, " | \"a b.txt\"@0 \"-s\"@1 | "},
    {WindowsPrefixes, {"/usr/include/*.h"}, " |  | usr/include/*.h/Unregistered option/0"},
    // Everything after the stop marker is a file name or mask, with its position.
    {WindowsPrefixes, {"a.txt", "--", "-s", "b.txt"}, " | a.txt@0 -s@2 b.txt@3 | "},
    {WindowsPrefixes, {"--", "--", "-x", "/s", "\"q\""}, " | --@1 -x@2 /s@3 \"q\"@4 | "},
    {WindowsPrefixes, {"--"}, " |  | "},
    // Repetition: the last value wins, an occurrence without a value keeps it, no error.
    {WindowsPrefixes, {"-r=1", "--recurse-depth=2", "-r"}, "r=2 |  | "},
    {WindowsPrefixes, {"-r=1", "-r"}, "r=1 |  | "},
    {WindowsPrefixes, {"-s", "/s", "--silent"}, "s |  | "},
    // Empty arguments are skipped; positions count the others.
    {WindowsPrefixes, {"", "-x", "", "a"}, " | a@1 | x/Unregistered option/0"},
    // POSIX: "/" begins a path, never an option.
    {PosixPrefixes, {"/r=5", "/usr/include/*.h", "-s", "/", "/="}, "s | /r=5@0 /usr/include/*.h@1 /@3 /=@4 | "},
    {PosixPrefixes, {"-r", "/tmp/x"}, "r=/tmp/x |  | "},
    {WindowsPrefixes, {"-r", "/tmp/x"}, "r |  | tmp/x/Unregistered option/1"},
    {PosixPrefixes, {"a.txt", "--", "-s", "b.txt"}, " | a.txt@0 -s@2 b.txt@3 | "},
};

// A non-option still goes into the unknown parameters here, and in addition makes an error. That
// is why "a" shows up in both the second and the third part of a result.
const TParseCase StrictCases[] = {
    {WindowsPrefixes, {"a.txt"}, " | a.txt@0 | a.txt/Unknown parameter/0"},
    {WindowsPrefixes, {"-r", "a"}, "r=a |  | "},
    {WindowsPrefixes, {"a", "-s", "\"b\"", "-"},
     "s | a@0 \"b\"@2 -@3 | a/Unknown parameter/0; \"b\"/Unknown parameter/2; -/Unknown parameter/3"},
    // Option errors come as found; unknown parameters after the whole pass.
    {WindowsPrefixes, {"a", "-x"}, " | a@0 | x/Unregistered option/1; a/Unknown parameter/0"},
    // After the stop marker: collected in order, never an error.
    {WindowsPrefixes, {"a", "--", "-s", "b"}, " | a@0 -s@2 b@3 | a/Unknown parameter/0"},
    {PosixPrefixes, {"/a", "-s"}, "s | /a@0 | /a/Unknown parameter/0"},
};

// Runs the half-open range from begin to end, with a new parser for each case so that no result
// carries over.
void CheckCases(const TParseCase* begin, const TParseCase* end, bool acceptAll) {
  for (const TParseCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(std::string("prefixes '") + c->Prefixes + "', arguments " + Joined(c->Args));
    TBrixCmdLineParser parser = MakeParser(c->Args, c->Prefixes, acceptAll);
    parser.Parse();
    EXPECT_EQ(Outcome(parser), c->Expected);
    // With non-options accepted, each parameter must end up marked as parsed, even one that made
    // an error. The strict mode is left out of this check.
    for (const TClpParam& param : parser.Params()) EXPECT_TRUE(param.Parsed || !acceptAll) << param.Param;
  }
}

TEST(TBrixCmdLineParserTest, ParsesWithAcceptAllNonOptions) {
  // std::begin and std::end take the bounds from the array, so a row added to the table is run
  // without a change here.
  CheckCases(std::begin(AcceptAllCases), std::end(AcceptAllCases), true);
}

TEST(TBrixCmdLineParserTest, ParsesWithoutAcceptAllNonOptions) {
  CheckCases(std::begin(StrictCases), std::end(StrictCases), false);
}

TEST(TBrixCmdLineParserTest, ErrorsStrNumbersPositionsFromOne) {
  TBrixCmdLineParser parser = MakeParser({"-x", "*.txt", "-s=1"}, WindowsPrefixes, true);
  // Errors arise only in Parse(), so the text is empty before it even though the arguments are
  // already known.
  EXPECT_EQ(parser.ErrorsStr(), "");
  parser.Parse();
  EXPECT_EQ(parser.ErrorCount(), 2);
  // The stored positions 0 and 2 are shown as 1 and 3; the value "*.txt" between them still
  // counts. CRLF separates the errors and does not follow the last one.
  EXPECT_EQ(parser.ErrorsStr(),
            "x - Unregistered option  (Position: 1)\r\n"
            "s - Option does not accept value  (Position: 3)");

  TBrixCmdLineParser strict = MakeParser({"-s", "a.txt", "-=x"}, WindowsPrefixes, false);
  strict.Parse();
  // "-=x" has an empty option name, so its line begins with the separator. It comes before "a.txt"
  // despite the later position, because unknown parameters are added after the pass over the
  // arguments.
  EXPECT_EQ(strict.ErrorsStr(),
            " - Unregistered option  (Position: 3)\r\n"
            "a.txt - Unknown parameter  (Position: 2)");

  TBrixCmdLineParser clean = MakeParser({"-s", "a.txt"}, WindowsPrefixes, true);
  clean.Parse();
  EXPECT_EQ(clean.ErrorCount(), 0);
  EXPECT_EQ(clean.ErrorsStr(), "");
}

TEST(TBrixCmdLineParserTest, RegisterOptionTrimsAndUpdates) {
  TBrixCmdLineParser parser(TArgv{});
  // Names of white space only are empty once trimmed, and an option without any name is not
  // registered.
  parser.RegisterOption("", "  ");
  parser.RegisterOption("\t", "");
  EXPECT_TRUE(parser.Options().empty());

  parser.RegisterOption(" h ", " help\t", TClpValueKind::cvkNone, false, "Help.", "", "info");
  ASSERT_EQ(parser.Options().size(), 1u);
  EXPECT_EQ(parser.Options()[0].ShortName, "h");
  EXPECT_EQ(parser.Options()[0].LongName, "help");

  // Found by the short name: the long name is replaced, and an empty one removes it.
  parser.RegisterOption("h", "hilfe", TClpValueKind::cvkRequired, true, "Hilfe.", "X", "other");
  // Still one option: registering a known name changes the entry in place, its kind, texts and
  // hidden flag included.
  ASSERT_EQ(parser.Options().size(), 1u);
  // Read only up to the next RegisterOption call; after that the tests go through Options() again.
  const TClpOption& updated = parser.Options()[0];
  EXPECT_EQ(updated.LongName, "hilfe");
  EXPECT_EQ(updated.ValueKind, TClpValueKind::cvkRequired);
  EXPECT_TRUE(updated.Hidden);
  EXPECT_EQ(updated.Description, "Hilfe.");
  EXPECT_EQ(updated.ValueName, "X");
  EXPECT_EQ(updated.Category, "other");
  // The short name finds the entry again, and the empty long name is stored as such.
  parser.RegisterOption("h", "");
  ASSERT_EQ(parser.Options().size(), 1u);
  EXPECT_EQ(parser.Options()[0].LongName, "");

  // No option has the short name "x": the one with the long name "help" gets it.
  parser.RegisterOption("h", "help");
  // The search by short name finds nothing, so the long name decides and "x" replaces the earlier
  // "h".
  parser.RegisterOption("x", "help");
  ASSERT_EQ(parser.Options().size(), 1u);
  EXPECT_EQ(parser.Options()[0].ShortName, "x");

  // Names are case-sensitive.
  parser.RegisterOption("V", "version");
  parser.RegisterOption("v", "verbose");
  // The entry x/help keeps index 0, so V and v get 1 and 2.
  ASSERT_EQ(parser.Options().size(), 3u);
  EXPECT_EQ(parser.FindShortOption("V"), 1);
  EXPECT_EQ(parser.FindShortOption("v"), 2);
  // -1 is the answer for a name that is not found, and an empty name matches no option.
  EXPECT_EQ(parser.FindOption(""), -1);
}

TEST(TBrixCmdLineParserTest, RegisterShortAndLongOptionFindByEitherName) {
  TBrixCmdLineParser parser(TArgv{});
  // The option has only a long name at first. RegisterShortOption finds it by that name and fills
  // in the short one instead of adding a second entry.
  parser.RegisterLongOption("v");
  parser.RegisterShortOption("v", TClpValueKind::cvkOptional);
  ASSERT_EQ(parser.Options().size(), 1u);
  EXPECT_EQ(parser.Options()[0].ShortName, "v");
  EXPECT_EQ(parser.Options()[0].LongName, "v");
  EXPECT_EQ(parser.Options()[0].ValueKind, TClpValueKind::cvkOptional);

  // The lookup searches the short names first, also when a long name is set.
  parser.RegisterOption("h", "help");
  // "h" matches the short name of the option just added, so its long name "help" is overwritten
  // with "h" and the count stays at two.
  parser.RegisterLongOption("h", TClpValueKind::cvkNone, true);
  ASSERT_EQ(parser.Options().size(), 2u);
  EXPECT_EQ(parser.Options()[1].ShortName, "h");
  EXPECT_EQ(parser.Options()[1].LongName, "h");
  EXPECT_TRUE(parser.Options()[1].Hidden);

  // Names are used unchanged: no trimming.
  parser.RegisterShortOption(" ?");
  // With trimming, " ?" would have been stored as "?"; RegisterOption does trim.
  ASSERT_EQ(parser.Options().size(), 3u);
  EXPECT_EQ(parser.Options()[2].ShortName, " ?");
  EXPECT_EQ(parser.Options()[2].LongName, "");
}

// Registering a known option after Parse() makes it look as if it was not given, while its old
// value can still be read. Options therefore have to be set up before parsing.
TEST(TBrixCmdLineParserTest, RegisteringAgainClearsExistsButKeepsValue) {
  TBrixCmdLineParser parser = MakeParser({"-r=5", "-s"}, WindowsPrefixes, true);
  // Added after the three of MakeParser, so it has index 3.
  parser.RegisterOption("q", "quiet");
  parser.Parse();
  EXPECT_TRUE(parser.IsOptionExists("r"));
  EXPECT_FALSE(parser.IsOptionExists("q"));  // registered, never given
  EXPECT_EQ(parser.Options()[3].Value, "");
  parser.RegisterOption("r", "recurse-depth", TClpValueKind::cvkOptional);
  parser.RegisterShortOption("s");
  EXPECT_FALSE(parser.IsOptionExists("r"));
  EXPECT_FALSE(parser.IsOptionExists("s"));
  // The value comes back although IsOptionExists("r") is now false: GetOptionValue does not ask
  // whether the option was given.
  EXPECT_EQ(parser.GetOptionValue("r", "none"), "5");
}

TEST(TBrixCmdLineParserTest, ExistsQueriesLookUpTheRightKindOfName) {
  // "--version" is matched against long names only and "/x" against short ones, so "/x" sets the
  // option x/alpha and leaves y/x alone.
  TBrixCmdLineParser parser(TArgv{"--version", "/x"});
  parser.SetShortOptionPrefixes(WindowsPrefixes);
  parser.RegisterOption("V", "version");
  parser.RegisterOption("x", "alpha");  // "x" is the short name of one option...
  parser.RegisterOption("y", "x");      // ... and the long name of another
  parser.Parse();
  EXPECT_TRUE(parser.IsOptionExists("version"));
  EXPECT_TRUE(parser.IsLongOptionExists("version"));
  EXPECT_FALSE(parser.IsShortOptionExists("version"));
  EXPECT_TRUE(parser.IsOptionExists("V"));
  EXPECT_TRUE(parser.IsShortOptionExists("x"));
  // The long name "x" belongs to the option y/x, which was not given.
  EXPECT_FALSE(parser.IsLongOptionExists("x"));
  // Here the short name "x" makes the answer true, as x/alpha was given.
  EXPECT_TRUE(parser.IsOptionExists("x"));
  EXPECT_FALSE(parser.IsOptionExists("y"));
  EXPECT_FALSE(parser.IsOptionExists("v"));
  EXPECT_FALSE(parser.IsOptionExists("nothing"));

  // The opposite case: "--x" sets y/x, and x/alpha is not given. IsOptionExists("x") must not stop
  // at the short name that matches first, or it would answer false.
  TBrixCmdLineParser other(TArgv{"--x"});
  other.RegisterOption("x", "alpha");
  other.RegisterOption("y", "x");
  other.Parse();
  EXPECT_TRUE(other.IsOptionExists("x"));  // by the long name of the second option
  EXPECT_FALSE(other.IsShortOptionExists("x"));
  EXPECT_TRUE(other.IsOptionExists("y"));
}

TEST(TBrixCmdLineParserTest, GetOptionValueRemovesOnePairOfQuotes) {
  // Quotes go only when they stand at both ends, and only one pair of them: a doubled pair around
  // x leaves \"x\". A lone quote character is no pair, though it is both the first and the last
  // character, and stays. Single quotes are ordinary text.
  const std::pair<const char*, const char*> cases[] = {
      {"5", "5"},
      {"\"a b\"", "a b"},
      {"\"\"", ""},
      {"\"", "\""},
      {"\"\"x\"\"", "\"x\""},
      {"\"a", "\"a"},
      {"a\"", "a\""},
      {"'a'", "'a'"},
  };
  for (const auto& [raw, expected] : cases) {
    SCOPED_TRACE(std::string("value: ") + raw);
    TBrixCmdLineParser parser = MakeParser({std::string("--recurse-depth=") + raw}, WindowsPrefixes, true);
    parser.Parse();
    // The option keeps the value as it was written; the quotes are removed when GetOptionValue is
    // called.
    EXPECT_EQ(parser.Options()[0].Value, raw);
    EXPECT_EQ(parser.GetOptionValue("r", "default"), expected);
    EXPECT_EQ(parser.GetOptionValue("recurse-depth", "default"), expected);
  }
}

// An empty result can mean that the option was given without a value or was not given at all. A
// caller that needs to tell these apart has to ask IsOptionExists.
TEST(TBrixCmdLineParserTest, GetOptionValueDefaultsOnlyForUnknownNames) {
  TBrixCmdLineParser parser = MakeParser({"-r", "-s"}, WindowsPrefixes, true);
  parser.Parse();
  EXPECT_EQ(parser.GetOptionValue("r", "default"), "");  // given without a value
  EXPECT_EQ(parser.GetOptionValue("o", "default"), "");  // registered, not given
  EXPECT_EQ(parser.GetOptionValue("nothing", "default"), "default");
  EXPECT_EQ(parser.GetOptionValue("", "default"), "default");

  // Short names are searched first.
  TBrixCmdLineParser both(TArgv{"-x=short", "--x=long"});
  both.RegisterOption("x", "alpha", TClpValueKind::cvkRequired);
  both.RegisterOption("y", "x", TClpValueKind::cvkRequired);
  both.Parse();
  // "x" names both options. Unlike the existence query, the value lookup settles on the short
  // name, so the other option's value is reached through "y".
  EXPECT_EQ(both.GetOptionValue("x", ""), "short");
  EXPECT_EQ(both.GetOptionValue("y", ""), "long");
}

TEST(TBrixCmdLineParserTest, GetUnknownParamKeepsOrderAndPositions) {
  // "3" becomes the value of -r and is no unknown parameter, but it still counts, so "c" has
  // position 5.
  TBrixCmdLineParser parser = MakeParser({"b.txt", "-s", "\"a b\"", "-r", "3", "c"}, WindowsPrefixes, true);
  parser.Parse();
  ASSERT_EQ(parser.UnknownParamCount(), 3);
  const std::pair<const char*, std::int32_t> expected[] = {{"b.txt", 0}, {"\"a b\"", 2}, {"c", 5}};
  for (std::int32_t i = 0; i < 3; ++i) {
    const TClpUnknownParam param = parser.GetUnknownParam(i);
    EXPECT_EQ(param.Param, expected[i].first);
    EXPECT_EQ(param.Position, expected[i].second);
  }
  // An index outside the list, on either side, gives an empty entry with position -1, which no
  // real argument has.
  EXPECT_EQ(parser.GetUnknownParam(3).Position, -1);
  EXPECT_EQ(parser.GetUnknownParam(-1).Param, "");
}

TEST(TBrixCmdLineParserTest, DefaultsBeforeAnyParse) {
  // The constructor only takes the arguments: until Parse() runs, -s does not count as given and
  // "a" is not an unknown parameter.
  TBrixCmdLineParser parser(TArgv{"-s", "a"});
  EXPECT_FALSE(parser.AcceptAllNonOptions());
  EXPECT_EQ(parser.ParsingMode(), TClpParsingMode::cpmCommandLine);
  EXPECT_EQ(parser.UsageFormat(), TClpUsageFormat::cufTwoColumns);
  EXPECT_EQ(parser.EndOfOptionsMarker(), "--");
  parser.RegisterOption("s", "silent");
  EXPECT_EQ(parser.ErrorCount(), 0);
  EXPECT_EQ(parser.UnknownParamCount(), 0);
  EXPECT_FALSE(parser.IsOptionExists("s"));
}

}  // namespace

// A repeatable option collects every value in order; any other keeps only its last one.
TEST(TBrixCmdLineParserTest, RepeatableOptionsCollectValuesOthersOverwrite) {
  struct TRow {
    TArgv Args;
    std::vector<std::string> Exclude;
    std::vector<std::string> Output;
    const char* ErrorsText;
  };
  // "--exclude=" adds an empty value, while a bare "--exclude" with nothing to take adds none and
  // is an error. Quotes are removed from collected values too. After the stop marker,
  // "--exclude=b" is a file name and adds nothing.
  const TRow rows[] = {
      {{"--exclude=a", "--exclude", "b", "--exclude=\"c d\""}, {"a", "b", "c d"}, {}, ""},
      {{"-o=x", "--output", "y"}, {}, {"y"}, ""},
      {{"--exclude=", "--exclude=a"}, {"", "a"}, {}, ""},
      {{"--exclude"}, {}, {}, "exclude - Option requires value  (Position: 1)"},
      {{"--exclude", "-s", "m"}, {}, {}, "exclude - Option requires value  (Position: 1)"},
      {{"--exclude=a", "--", "--exclude=b"}, {"a"}, {}, ""},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(Joined(row.Args));
    TBrixCmdLineParser parser = MakeParser(row.Args, PosixPrefixes, true);
    parser.RegisterLongOption("exclude", TClpValueKind::cvkRequired, true, "Exclude.", "MASK", "selection");
    // Has to follow the registration, since setting this for a name that is not registered has no
    // effect.
    parser.SetOptionRepeatable("exclude", true);
    parser.Parse();
    EXPECT_EQ(parser.GetOptionValues("exclude"), row.Exclude);
    // For an option that is not repeatable the list holds the last value or nothing, so "-o=x"
    // followed by "--output y" gives just "y".
    EXPECT_EQ(parser.GetOptionValues("o"), row.Output);
    EXPECT_EQ(parser.ErrorsStr(), row.ErrorsText);
  }
  TBrixCmdLineParser parser = MakeParser({"--exclude=a"}, PosixPrefixes, true);
  EXPECT_TRUE(parser.GetOptionValues("missing").empty());
  parser.SetOptionRepeatable("missing", true);  // unknown names change nothing
  EXPECT_EQ(parser.FindOption("missing"), -1);
}

// An option set to take any next argument takes it whatever it starts with; the others
// keep the rule that an option is never a value.
TEST(TBrixCmdLineParserTest, AnyNextArgumentIsTheValueWhereSet) {
  struct TRow {
    TArgv Args;
    std::vector<std::string> Exclude;
    std::vector<std::string> Unknown;
    const char* ErrorsText;
  };
  // A marker taken as a value no longer ends the options. Only the argument right after the option
  // is taken: in the third row the second "--exclude" is the value and "a" is left over. A value
  // after "=" takes nothing more, so the "-s" that follows is an option again. With no argument
  // left, the error stays.
  const TRow rows[] = {
      {{"--exclude", "-", "a"}, {"-"}, {"a"}, ""},
      {{"--exclude", "-x*", "--exclude", "--"}, {"-x*", "--"}, {}, ""},  // the stop marker too
      {{"--exclude", "--exclude", "a"}, {"--exclude"}, {"a"}, ""},
      {{"--exclude=-s", "-s"}, {"-s"}, {}, ""},
      {{"a", "--exclude"}, {}, {"a"}, "exclude - Option requires value  (Position: 2)"},
      // -o keeps the first design's rule: "-s" is an option, not its value.
      {{"-o", "-s", "m"}, {}, {"m"}, "o - Option requires value  (Position: 1)"},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(Joined(row.Args));
    TBrixCmdLineParser parser = MakeParser(row.Args, PosixPrefixes, true);
    parser.RegisterLongOption("exclude", TClpValueKind::cvkRequired, true, "Exclude.", "MASK", "selection");
    parser.SetOptionRepeatable("exclude", true);
    parser.SetOptionTakesAnyNextArg("exclude", true);
    parser.Parse();
    EXPECT_EQ(parser.GetOptionValues("exclude"), row.Exclude);
    std::vector<std::string> unknown;
    for (const auto& param : parser.UnknownParams()) unknown.push_back(param.Param);
    EXPECT_EQ(unknown, row.Unknown);
    EXPECT_EQ(parser.ErrorsStr(), row.ErrorsText);
  }
}

TEST(TBrixCmdLineParserTest, ValueOutsideTheAllowedListIsAnError) {
  // Value is what GetOptionValue returns after parsing. A refused value is stored all the same, so
  // a caller has to look at the errors before it uses one.
  struct TRow {
    TArgv Args;
    const char* ErrorsText;
    const char* Value;
  };
  const TRow rows[] = {
      {{"--format=json"}, "", "json"},
      {{"--format", "\"csv\""}, "", "csv"},
      {{"a", "--format=xml"}, "format - Invalid value \"xml\"  (Position: 2)", "xml"},
      {{"--format=JSON"}, "format - Invalid value \"JSON\"  (Position: 1)", "JSON"},  // exact, case included
      {{"--format="}, "format - Invalid value \"\"  (Position: 1)", ""},
      {{"--format=json", "--format=x"}, "format - Invalid value \"x\"  (Position: 2)", "x"},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(Joined(row.Args));
    TBrixCmdLineParser parser = MakeParser(row.Args, PosixPrefixes, true);
    parser.RegisterLongOption("format", TClpValueKind::cvkRequired, true, "Format.", "F", "output");
    // The list is compared after the quotes are removed, which is why \"csv\" passes. An empty
    // value is refused as well, because the list has no empty entry.
    parser.SetOptionAllowedValues("format", {"text", "json", "csv"});
    parser.Parse();
    EXPECT_EQ(parser.ErrorsStr(), row.ErrorsText);
    EXPECT_EQ(parser.GetOptionValue("format", ""), row.Value);
  }
}

// A value check judges what no list can: a rejected value is the same error, its note on
// the line below; an accepted one is stored as any value.
TEST(TBrixCmdLineParserTest, ValueCheckRejectsWithItsNote) {
  struct TRow {
    TArgv Args;
    const char* ErrorsText;
  };
  // In the last row both options fail; the note stands directly below the error of its own option,
  // before the next error.
  const TRow rows[] = {
      {{"--lang=c"}, ""},
      {{"--lang", "\"c\""}, ""},  // quotes removed before the check
      {{"a", "--lang=x"}, "lang - Invalid value \"x\"  (Position: 2)\r\nnot x"},
      {{"--lang=q", "--depth=q"}, "lang - Invalid value \"q\"  (Position: 1)\r\nnot q\r\n"
                                  "depth - Invalid value \"q\"  (Position: 2)"},  // no note, no line
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(Joined(row.Args));
    TBrixCmdLineParser parser = MakeParser(row.Args, PosixPrefixes, true);
    parser.RegisterLongOption("lang", TClpValueKind::cvkRequired, true, "Language.", "NAME", "selection");
    parser.RegisterLongOption("depth", TClpValueKind::cvkRequired, true, "Depth.", "N", "output");
    // Returns true to accept the value. The text put into note is shown only on refusal.
    parser.SetOptionValueCheck("lang", [](std::string_view value, std::string& note) {
      if (value == "c") return true;
      note = "not " + std::string(value);
      return false;
    });
    // Refuses without writing a note, so its error stays on one line.
    parser.SetOptionValueCheck("depth", [](std::string_view value, std::string&) { return value == "1"; });
    parser.Parse();
    EXPECT_EQ(parser.ErrorsStr(), row.ErrorsText);
  }
}

// Hidden options are listed only when asked for, in the layout of the visible ones.
TEST(TBrixCmdLineParserTest, OptionsUsageListsHiddenOptionsOnRequest) {
  TBrixCmdLineParser parser = MakeParser({}, PosixPrefixes, true);
  parser.SetUsageFormat(TClpUsageFormat::cufThreeColumns);
  parser.RegisterLongOption("exclude", TClpValueKind::cvkRequired, true, "Exclude.", "MASK", "selection");
  parser.RegisterOption("l", "languages", TClpValueKind::cvkNone, true, "Languages.", "", "selection");
  // No option of this category is hidden, so asking for the hidden ones as well must give the same
  // text.
  const std::string visible = parser.OptionsUsageStr("  ", "inout", 120, "  ", 30);
  EXPECT_EQ(parser.OptionsUsageStr("  ", "inout", 120, "  ", 30, true), visible);
  // Both options of this category are hidden, so nothing is left to list and the text is empty.
  EXPECT_EQ(parser.OptionsUsageStr("  ", "selection", 120, "  ", 30), "");
  // An option without a short name is indented by the width of "-l, " so that the long names line
  // up. The descriptions line up too: \"--languages\" is three characters shorter than
  // \"--exclude=MASK\" and gets five spaces instead of two.
  EXPECT_EQ(parser.OptionsUsageStr("  ", "selection", 120, "  ", 30, true),
            "      --exclude=MASK  Exclude.\r\n"
            "  -l, --languages     Languages.");
}
