#include "filesearch/Brix.NameOrder.h"

#include <optional>

#include "platform/Platform.h"
#include "util/Brix.Unicode.h"

namespace Brix {

TNameSorter::TNameSorter() : native_(Platform::HasNativeNameOrder()) {}

void TNameSorter::AppendKey(std::string_view name) {
  if (native_) {
    if (const std::optional<std::string> key = Platform::NativeNameOrderKey(name)) {
      keys_.append(*key);
      return;
    }
  }
  AppendOrderKey(name, keys_);
}

}  // namespace Brix
