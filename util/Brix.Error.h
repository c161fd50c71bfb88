// util/Brix.Error.h: the common base of the program's own errors, and the kind an error is
// reported by ("TFileOpenError: Unable to open file ..."). The kind is each class's own
// word, so the report needs no type information of the compiler's.
#pragma once
#include <exception>
#include <stdexcept>
#include <string_view>

namespace Brix {

// An error of the program's own; each class names itself.
class TError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
  // The class's own name, as the report prints it.
  virtual std::string_view Kind() const noexcept = 0;
};

// The kind printed for error: a TError's Kind(), else the name of the standard class it is
// (the most derived one known: "bad_alloc", "length_error", "system_error"); "exception"
// for one of none of them.
std::string_view ErrorKind(const std::exception& error) noexcept;

}  // namespace Brix
