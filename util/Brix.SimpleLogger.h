// util/Brix.SimpleLogger.h: an in-memory log owned by the console application.
// The program never adds entries; what matters is the shape of an entry and that
// clearing resets every field before the list is emptied.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "util/Brix.Strings.h"

namespace Brix {

// A tag attached to a log entry. The member defaults are the cleared values.
struct TLogTag {
  std::int32_t Number = 0;
  std::string Text;
  double Value = 0.0;
  std::uint8_t Kind = 0;
};

// One log entry; fields in their fixed order. The member defaults are the cleared values.
struct TLogItem {
  std::int32_t Number = -1;
  std::uint8_t Level = 0;
  std::uint8_t Kind = 0;
  double Time = 0.0;  // days since 1899-12-30, the fraction being the time of day
  std::string Context;
  std::string Text;
  std::uint8_t Flags = 0;
  std::uint8_t Mark = 0;
  TLogTag Tag;
};

using TLogList = std::vector<TLogItem>;

class TBrixSimpleLogger {
public:
  // An empty log with a CR LF line break.
  TBrixSimpleLogger() = default;
  TBrixSimpleLogger(const TBrixSimpleLogger&) = delete;
  TBrixSimpleLogger& operator=(const TBrixSimpleLogger&) = delete;
  // Clears the log before its storage goes.
  virtual ~TBrixSimpleLogger();

  TLogList& Items() { return items_; }
  const TLogList& Items() const { return items_; }
  const std::string& LineBreak() const { return lineBreak_; }

  // Clears every entry in index order, then empties the list; nothing when empty.
  void Clear();
  // Sets every field of item, its tag included, to the cleared value.
  static void ClearItem(TLogItem& item);

private:
  TLogList items_;
  std::string lineBreak_{ENDL};
};

}  // namespace Brix
