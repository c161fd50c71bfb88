// platform/PathText.cpp: the text rules of paths that hold on every platform, with the
// platform's delimiters as data.
#include "platform/Platform.h"

namespace Platform {

std::string_view NamePart(std::string_view path, std::string_view delimiters) {
  const std::size_t last = path.find_last_of(delimiters);
  return last == std::string_view::npos ? path : path.substr(last + 1);
}

}  // namespace Platform
