/*
 * Finds the word an exception is reported by. A TError answers through its own Kind(); any other
 * exception goes through a fixed chain of casts, and the first that fits gives its name. A cast to
 * a base class fits too, so the order of the chain decides the answer.
 */
#include "util/Brix.Error.h"

#include <any>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <system_error>
#include <typeinfo>
#include <variant>

namespace Brix {

namespace {

// The pointer form of dynamic_cast gives null on a mismatch, where the reference form would throw
// inside the noexcept ErrorKind.
template <typename T>
bool Is(const std::exception& error) {
  return dynamic_cast<const T*>(&error) != nullptr;
}

}  // namespace

std::string_view ErrorKind(const std::exception& error) noexcept {
  // Asked first because a TError is a runtime_error too and would otherwise be reported as one.
  if (const auto* own = dynamic_cast<const TError*>(&error)) return own->Kind();
  // A class before its bases.
  if (Is<std::bad_array_new_length>(error)) return "bad_array_new_length";
  if (Is<std::bad_alloc>(error)) return "bad_alloc";
  if (Is<std::length_error>(error)) return "length_error";
  if (Is<std::out_of_range>(error)) return "out_of_range";
  if (Is<std::invalid_argument>(error)) return "invalid_argument";
  if (Is<std::domain_error>(error)) return "domain_error";
  if (Is<std::logic_error>(error)) return "logic_error";
  // Also the answer for classes derived from it, such as std::filesystem::filesystem_error.
  if (Is<std::system_error>(error)) return "system_error";
  if (Is<std::overflow_error>(error)) return "overflow_error";
  if (Is<std::underflow_error>(error)) return "underflow_error";
  if (Is<std::range_error>(error)) return "range_error";
  if (Is<std::runtime_error>(error)) return "runtime_error";
  if (Is<std::bad_function_call>(error)) return "bad_function_call";
  if (Is<std::bad_optional_access>(error)) return "bad_optional_access";
  if (Is<std::bad_variant_access>(error)) return "bad_variant_access";
  if (Is<std::bad_any_cast>(error)) return "bad_any_cast";
  // Has to stay below bad_any_cast, which derives from it.
  if (Is<std::bad_cast>(error)) return "bad_cast";
  if (Is<std::bad_typeid>(error)) return "bad_typeid";
  if (Is<std::bad_weak_ptr>(error)) return "bad_weak_ptr";
  if (Is<std::bad_exception>(error)) return "bad_exception";
  return "exception";
}

}  // namespace Brix
