/*
 * Destruction and explicit clearing share one path that resets each entry before emptying the
 * list.
 */
#include "util/Brix.SimpleLogger.h"

namespace Brix {

TBrixSimpleLogger::~TBrixSimpleLogger() { Clear(); }

void TBrixSimpleLogger::Clear() {
  if (items_.empty()) return;
  for (TLogItem& item : items_) ClearItem(item);
  items_.clear();
}

void TBrixSimpleLogger::ClearItem(TLogItem& item) { item = TLogItem{}; }

}  // namespace Brix
