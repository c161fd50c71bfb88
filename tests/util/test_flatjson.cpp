/*
 * Runs the flat JSON parser over one table of accepted texts and one of rejected texts, then looks
 * fields up by key. Accepted results are flattened to a single line, so that order, keys, value
 * types and values are compared at once. Rejected texts are judged by the start of the error,
 * which holds the column and the reason.
 */
#include "util/Brix.FlatJson.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Text accepted, and the fields read as key=value (texts quoted), "|" between them.
struct TAcceptCase {
  const char* Text;
  const char* Fields;
};

constexpr TAcceptCase AcceptCases[] = {
    {"{}", ""},
    {" { } ", ""},
    {"{\"a\":1,\"b\":\"x\"}", "a=1|b=\"x\""},
    {"{ \"a\" : -5 , \"b\" : 0 }\r", "a=-5|b=0"},
    {"{\"a\":9223372036854775807,\"b\":-9223372036854775808}", "a=9223372036854775807|b=-9223372036854775808"},
    {"{\"a\":\"q\\\"b\\\\s\\/\\b\\f\\n\\r\\t\"}", "a=\"q\"b\\s/\b\f\n\r\t\""},
    {"{\"a\":\"\\u00e9\\u20AC\\ud83d\\ude00\"}", "a=\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\""},
    {"{\"\xC3\xA9\":\"\xEF\xBF\xBD\"}", "\xC3\xA9=\"\xEF\xBF\xBD\""},
};

// Text rejected, and the start of the error.
struct TRejectCase {
  const char* Text;
  const char* Error;
};

// Columns count from 1. In {"a":1.5} the value starts at column 6 and the error names the dot at
// 7. An out-of-range number is reported at its start, column 6, but a repeated key just after its
// closing quote, column 11.
constexpr TRejectCase RejectCases[] = {
    {"", "column 1: expected '{' before the end"},
    {"[1]", "column 1: expected '{'"},
    {"{\"a\":1", "column 7: expected '}' before the end"},
    {"{\"a\":1,}", "column 8: expected a key in quotes"},
    {"{a:1}", "column 2: expected a key in quotes"},
    {"{\"a\" 1}", "column 6: expected ':'"},
    {"{\"a\":1.5}", "column 7: not an integer"},
    {"{\"a\":1e3}", "column 7: not an integer"},
    {"{\"a\":01}", "column 8: a number with a leading zero"},
    {"{\"a\":-}", "column 7: a sign without digits"},
    {"{\"a\":9223372036854775808}", "column 6: an integer out of the 64-bit range"},
    {"{\"a\":true}", "column 6: not a string or an integer"},
    {"{\"a\":null}", "column 6: not a string or an integer"},
    {"{\"a\":{\"b\":1}}", "column 6: a nested value"},
    {"{\"a\":[1]}", "column 6: a nested value"},
    {"{\"a\":1,\"a\":2}", "column 11: the key \"a\" is given twice"},
    {"{\"a\":1} x", "column 9: text after the object"},
    {"{\"a\":1}{}", "column 8: text after the object"},
    {"{\"a\":\"x}", "column 9: a string without its closing quote"},
    {"{\"a\":\"\t\"}", "column 7: a control character in a string"},
    {"{\"a\":\"\\x\"}", "column 8: an unknown escape"},
    {"{\"a\":\"\\u12\"}", "column 11: a \\u escape without four hex digits"},
    {"{\"a\":\"\\ud800\"}", "column 13: a lone high surrogate"},
    {"{\"a\":\"\\udc00\"}", "column 13: a lone low surrogate"},
    {"{\"a\":\"\\ud800\\u0041\"}", "column 19: a high surrogate without a low one"},
};

// Quotes mark a text value, so the number 1 and the text "1" show differently. The text inside is
// not escaped again.
std::string Show(const Brix::TFlatJsonObject& object) {
  std::string text;
  for (const Brix::TFlatJsonField& field : object.Fields) {
    if (!text.empty()) text += '|';
    text += field.Key + "=" + (field.IsText ? "\"" + field.Text + "\"" : std::to_string(field.Number));
  }
  return text;
}

TEST(TFlatJsonTest, AcceptsFlatObjectsOfStringsAndIntegers) {
  for (const TAcceptCase& c : AcceptCases) {
    SCOPED_TRACE(c.Text);
    Brix::TFlatJsonObject object;
    object.Fields.push_back({"stale", false, "", 1});  // a reused object starts empty
    std::string error;
    // Stops the test here on failure, as comparing the fields of a failed parse would say nothing.
    ASSERT_TRUE(Brix::ParseFlatJsonObject(c.Text, object, error)) << error;
    EXPECT_EQ(Show(object), c.Fields);
  }
}

TEST(TFlatJsonTest, RejectsEverythingElseSayingWhereAndWhat) {
  for (const TRejectCase& c : RejectCases) {
    SCOPED_TRACE(c.Text);
    Brix::TFlatJsonObject object;
    std::string error;
    EXPECT_FALSE(Brix::ParseFlatJsonObject(c.Text, object, error));
    EXPECT_TRUE(error.starts_with(c.Error)) << error;
  }
}

TEST(TFlatJsonTest, FindsFieldsByKey) {
  Brix::TFlatJsonObject object;
  std::string error;
  ASSERT_TRUE(Brix::ParseFlatJsonObject("{\"type\":\"summary\",\"files\":3}", object, error));
  // Must stop the test on null, because the next line dereferences the result.
  ASSERT_NE(object.Find("files"), nullptr);
  EXPECT_EQ(object.Find("files")->Number, 3);
  EXPECT_EQ(object.Find("type")->Text, "summary");
  // A key has to match whole: "file" is a mere prefix of the stored "files".
  EXPECT_EQ(object.Find("file"), nullptr);
}

}  // namespace
