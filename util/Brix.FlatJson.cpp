/*
 * Parses one flat JSON object in a single pass from left to right, without backtracking over
 * tokens. ParseFlatJsonObject makes a parser for the one call; Object drives it, reading a key
 * with String and its value with Value until the closing brace. The methods share the position
 * at_, and the first one to fail writes the message with that position and returns false, which
 * each caller passes straight up.
 */
#include "util/Brix.FlatJson.h"

#include <algorithm>
#include <charconv>

#include "util/Brix.Unicode.h"

namespace Brix {

namespace {

class TFlatJsonParser {
public:
  TFlatJsonParser(std::string_view text, std::string& error) : text_(text), error_(error) {}

  // Fields are added as they are read, so after a failure object still holds those before the
  // fault. A success leaves the error string as it was.
  bool Object(TFlatJsonObject& object) {
    object.Clear();
    SkipSpace();
    if (!Expect('{')) return false;
    SkipSpace();
    // The empty object is settled here, so that in the loop a key must follow: {"a":1,} fails at
    // the brace.
    if (Peek() == '}') {
      ++at_;
      return End();
    }
    for (;;) {
      SkipSpace();
      // A new field each round, since String appends to Key and Text and does not clear them.
      TFlatJsonField field;
      if (Peek() != '"') return Fail("expected a key in quotes");
      if (!String(field.Key)) return false;
      if (object.Find(field.Key) != nullptr) return Fail("the key \"" + field.Key + "\" is given twice");
      SkipSpace();
      if (!Expect(':')) return false;
      SkipSpace();
      if (!Value(field)) return false;
      object.Fields.push_back(std::move(field));
      SkipSpace();
      if (Peek() == ',') {
        ++at_;
        continue;
      }
      if (!Expect('}')) return false;
      return End();
    }
  }

private:
  // Gives '\0' past the end, which a NUL byte in the text gives as well; where the two must be
  // told apart, AtEnd is asked.
  char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
  bool AtEnd() const { return at_ >= text_.size(); }

  bool Fail(const std::string& what) {
    // The column counts bytes from 1, so a character of several UTF-8 bytes moves it by more than
    // one.
    error_ = "column " + std::to_string(at_ + 1) + ": " + what;
    return false;
  }

  bool Expect(char c) {
    if (Peek() == c && !AtEnd()) {
      ++at_;
      return true;
    }
    return Fail(std::string("expected '") + c + "'" + (AtEnd() ? " before the end of the line" : ""));
  }

  void SkipSpace() {
    while (!AtEnd() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\r' || text_[at_] == '\n')) ++at_;
  }

  bool End() {
    SkipSpace();
    return AtEnd() || Fail("text after the object");
  }

  // The first character alone decides the kind of value.
  bool Value(TFlatJsonField& field) {
    const char c = Peek();
    if (c == '"') {
      field.IsText = true;
      return String(field.Text);
    }
    if (c == '-' || (c >= '0' && c <= '9')) return Number(field.Number);
    if (c == '{' || c == '[') return Fail("a nested value (only strings and integers are read)");
    return Fail("not a string or an integer");
  }

  // -?(0|[1-9][0-9]*), and nothing of a fraction or an exponent after it.
  bool Number(std::int64_t& value) {
    const std::size_t start = at_;
    if (Peek() == '-') ++at_;
    const std::size_t digits = at_;
    while (Peek() >= '0' && Peek() <= '9' && !AtEnd()) ++at_;
    if (at_ == digits) return Fail("a sign without digits");
    // "07" has two digits after start and fails; "0" and "-0" have one and pass.
    if (text_[digits] == '0' && at_ - digits > 1) return Fail("a number with a leading zero");
    if (Peek() == '.' || Peek() == 'e' || Peek() == 'E') return Fail("not an integer");
    // Converts from the sign on, not from the digits, so that -9223372036854775808 fits.
    const auto result = std::from_chars(text_.data() + start, text_.data() + at_, value);
    if (result.ec != std::errc()) {
      // Back to the number's start, so that the column points at it and not behind it.
      at_ = start;
      return Fail("an integer out of the 64-bit range");
    }
    return true;
  }

  // Reads four digits, the highest first: 00e9 gives 0, 0, 14, 233. On failure at_ stays on the
  // character that is no digit.
  bool Hex4(unsigned& unit) {
    unit = 0;
    for (int i = 0; i < 4; ++i, ++at_) {
      const char c = Peek();
      unsigned digit = 0;
      if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
      else return Fail("a \\u escape without four hex digits");
      unit = unit * 16 + digit;
    }
    return true;
  }

  bool Escape(std::string& out) {
    const char c = Peek();
    ++at_;
    switch (c) {
      case '"':
        out.push_back('"');
        return true;
      case '\\':
        out.push_back('\\');
        return true;
      case '/':
        out.push_back('/');
        return true;
      case 'b':
        out.push_back('\b');
        return true;
      case 'f':
        out.push_back('\f');
        return true;
      case 'n':
        out.push_back('\n');
        return true;
      case 'r':
        out.push_back('\r');
        return true;
      case 't':
        out.push_back('\t');
        return true;
      case 'u':
        break;
      default:
        // Back onto the character at fault for the column; at the end of the text this also undoes
        // the step past it.
        --at_;
        return Fail("an unknown escape");
    }
    unsigned unit = 0;
    if (!Hex4(unit)) return false;
    if (unit >= 0xDC00 && unit <= 0xDFFF) return Fail("a lone low surrogate");
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      unsigned low = 0;
      if (Peek() != '\\' || at_ + 1 >= text_.size() || text_[at_ + 1] != 'u') return Fail("a lone high surrogate");
      at_ += 2;
      if (!Hex4(low)) return false;
      if (low < 0xDC00 || low > 0xDFFF) return Fail("a high surrogate without a low one");
      // Each half carries 10 bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    }
    AppendUtf8Char(out, unit);
    return true;
  }

  // At the opening quote; control characters must be escaped, as JSON says.
  bool String(std::string& out) {
    ++at_;
    for (;;) {
      if (AtEnd()) return Fail("a string without its closing quote");
      const char c = text_[at_];
      if (c == '"') {
        ++at_;
        return true;
      }
      // Without the unsigned cast, bytes from 0x80 up would be negative where char is signed, and
      // UTF-8 text would be refused.
      if (static_cast<unsigned char>(c) < 0x20) return Fail("a control character in a string");
      ++at_;
      if (c == '\\') {
        if (!Escape(out)) return false;
      } else {
        out.push_back(c);
      }
    }
  }

  std::string_view text_;
  // The caller's string, like the bytes behind text_; both must outlive the parser.
  std::string& error_;
  std::size_t at_ = 0;
};

}  // namespace

// Compares keys byte for byte. The pointer goes into Fields and is good only until that vector
// changes.
const TFlatJsonField* TFlatJsonObject::Find(std::string_view key) const {
  const auto it = std::find_if(Fields.begin(), Fields.end(), [key](const TFlatJsonField& f) { return f.Key == key; });
  return it == Fields.end() ? nullptr : &*it;
}

bool ParseFlatJsonObject(std::string_view text, TFlatJsonObject& object, std::string& error) {
  return TFlatJsonParser(text, error).Object(object);
}

}  // namespace Brix
