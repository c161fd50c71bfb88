// util/Brix.FlatJson.h: reads one JSON object of the flat kind the program writes itself.
// The object's values are strings and integers only; anything else is rejected with a
// message saying what was found and where, because a reader that guessed would make a sum
// of reports silently wrong. Accepted and rejected, in short:
//   {"a":1,"b":"x"}        two fields                {"a":-5}      a negative integer
//   {"a":"\u00e9\n"}       escapes decoded to UTF-8  { }           no fields
//   {"a":1.5}  {"a":1e3}   not an integer            {"a":true}    not a string or integer
//   {"a":{..}} {"a":[..]}  nested values             {"a":1,"a":2} a key given twice
//   {"a":9223372036854775808}  out of the 64-bit range
//   {"a":1} x              text after the object     {"a":"\ud800"} a lone surrogate
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Brix {

struct TFlatJsonField {
  std::string Key;
  bool IsText = false;  // else Number holds the value
  std::string Text;     // UTF-8, escapes decoded
  std::int64_t Number = 0;
};

struct TFlatJsonObject {
  std::vector<TFlatJsonField> Fields;  // in the order written

  // The field of key, or nullptr.
  const TFlatJsonField* Find(std::string_view key) const;
  void Clear() { Fields.clear(); }
};

// Parses text (one whole object, white space around tokens allowed) into object. False,
// with error set to "column N: what is wrong", when text is anything else.
bool ParseFlatJsonObject(std::string_view text, TFlatJsonObject& object, std::string& error);

}  // namespace Brix
