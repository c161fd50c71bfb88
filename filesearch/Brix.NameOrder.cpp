/*
 * Turns names into sort keys, which TNameSorter packs end to end in one buffer and compares
 * bytewise.
 */
#include "filesearch/Brix.NameOrder.h"

#include <optional>

#include "platform/Platform.h"
#include "util/Brix.Unicode.h"

namespace Brix {

void AppendWalkOrderKey(std::string_view name, bool native, std::string& key) {
  if (native) {
    if (const std::optional<std::string> nativeKey = Platform::NativeNameOrderKey(name)) {
      key.append(*nativeKey);
      return;
    }
  }
  // Also reached when native is set but the platform returns no key for this name.
  AppendOrderKey(name, key);
}

TNameSorter::TNameSorter() : native_(Platform::HasNativeNameOrder()) {}

void TNameSorter::AppendKey(std::string_view name) { AppendWalkOrderKey(name, native_, keys_); }

}  // namespace Brix
