// util/Brix.TextEncoders.h: the small encoders of the machine-readable output forms.
// Each appends to a caller's buffer, so a writer that reuses one buffer allocates
// nothing per record once it has grown. Input is a byte string; nothing here throws.
//   JSON (RFC 8259):  a"b\c  -> "a\"b\\c"      TAB LF -> "\t\n"      0x01 -> "\u0001"
//                     U+2028, U+2029, DEL are valid in a JSON string and kept as they are
//   UTF-8:            "a" 0xFF "b" -> "a" U+FFFD "b"  (one U+FFFD per maximal ill-formed part)
//                     C0 80 (overlong), ED A0 80 (surrogate), F4 90 80 80 (> U+10FFFF) are invalid
//   base64 (RFC 4648, padded):  "" -> ""   "f" -> "Zg=="   "foobar" -> "Zm9vYmFy"
//   CSV (RFC 4180):   abc -> abc   a,b -> "a,b"   a"b -> "a""b"   a CR b, a LF b -> quoted
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace Brix {

// True when text is well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool IsValidUtf8(std::string_view text);

// Appends text as a JSON string, quotes included. Bytes that are not well-formed UTF-8
// become U+FFFD; returns false when that happened (the caller then keeps the exact bytes
// elsewhere, e.g. base64).
bool AppendJsonString(std::string& out, std::string_view text);

// Appends the padded base64 form of bytes (standard alphabet).
void AppendBase64(std::string& out, std::string_view bytes);
// The bytes of text, the padded form AppendBase64 writes; false for anything else
// (a length not a multiple of 4, a byte outside the alphabet, padding in the middle).
bool DecodeBase64(std::string_view text, std::string& bytes);

// Appends one CSV field: as it is, or in double quotes (inner quotes doubled) when it holds
// a comma, a double quote, CR or LF. The bytes are kept as they are, valid UTF-8 or not.
void AppendCsvField(std::string& out, std::string_view field);

// Appends the decimal digits of value ("-" first when negative), no grouping.
void AppendInt(std::string& out, std::int64_t value);

}  // namespace Brix
