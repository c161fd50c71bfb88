/*
 * Checks which name an exception is reported under once it has been caught as a plain
 * std::exception. A table pairs each expected name with a callable that throws, and one helper
 * runs the callable and turns the caught object into its name. Some rows throw directly, while
 * others provoke the standard library into throwing, so the error is a real one.
 */
#include "util/Brix.Error.h"

#include <gtest/gtest.h>

#include <any>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <typeinfo>
#include <variant>
#include <vector>

namespace {

// Its name comes from the virtual Kind override, so the first table row passes when the report
// asks the object itself.
class TSampleError : public Brix::TError {
public:
  TSampleError() : TError("sample") {}
  std::string_view Kind() const noexcept override { return "TSampleError"; }
};

// Not one the report knows: it goes by its nearest standard base.
class TUnknownLengthError : public std::length_error {
public:
  TUnknownLengthError() : std::length_error("unknown") {}
};

// The catch is by reference, so the object keeps its dynamic type. Slicing it to std::exception
// would lose the name. The fallback text matches no expected name, so a callable that returns
// normally fails its row.
std::string KindOf(const std::function<void()>& raise) {
  try {
    raise();
  } catch (const std::exception& error) {
    return std::string(Brix::ErrorKind(error));
  }
  return "nothing thrown";
}

TEST(TErrorTest, KindNamesTheMostDerivedKnownClass) {
  struct TCase {
    const char* Expected;
    std::function<void()> Raise;
  };
  // bad_array_new_length derives from bad_alloc, and overflow_error from runtime_error; each must
  // still give its own name, not its base's.
  const TCase cases[] = {
      {"TSampleError", [] { throw TSampleError(); }},
      {"bad_alloc", [] { throw std::bad_alloc(); }},
      {"bad_array_new_length", [] { throw std::bad_array_new_length(); }},
      {"length_error", [] { std::string().reserve(std::string().max_size() + 1); }},
      {"length_error", [] { throw TUnknownLengthError(); }},
      {"out_of_range", [] { (void)std::vector<int>().at(1); }},
      {"invalid_argument", [] { (void)std::stoi("x"); }},
      {"domain_error", [] { throw std::domain_error("d"); }},
      {"logic_error", [] { throw std::logic_error("l"); }},
      {"system_error", [] { throw std::system_error(std::make_error_code(std::errc::io_error)); }},
      {"overflow_error", [] { throw std::overflow_error("o"); }},
      {"underflow_error", [] { throw std::underflow_error("u"); }},
      {"range_error", [] { throw std::range_error("r"); }},
      {"runtime_error", [] { throw std::runtime_error("r"); }},
      {"bad_function_call", [] { std::function<void()>()(); }},
      {"bad_optional_access", [] { (void)std::optional<int>().value(); }},
      {"bad_variant_access", [] { (void)std::get<int>(std::variant<int, char>('c')); }},
      {"bad_any_cast", [] { (void)std::any_cast<int>(std::any()); }},
      {"bad_cast", [] { throw std::bad_cast(); }},
      {"bad_typeid", [] { throw std::bad_typeid(); }},
      {"bad_weak_ptr", [] { (void)std::shared_ptr<int>(std::weak_ptr<int>()); }},
      {"bad_exception", [] { throw std::bad_exception(); }},
      {"exception", [] { throw std::exception(); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Expected);
    EXPECT_EQ(KindOf(c.Raise), c.Expected);
  }
}

}  // namespace
