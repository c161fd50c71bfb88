/*
 * Checks the logger's state at creation, the reset of a single entry and the emptying of its list.
 * FilledItem and ExpectCleared work as a pair: one sets the fields, the other demands their
 * cleared values, so a change to TLogItem has to be followed in both.
 */
#include "util/Brix.SimpleLogger.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Brix::TBrixSimpleLogger;
using Brix::TLogItem;

// Each value differs from the cleared one, so a field that ClearItem leaves out shows up in
// ExpectCleared. For the same reason n must not be -1.
TLogItem FilledItem(int n) {
  TLogItem item;
  item.Number = n;
  item.Level = 3;
  item.Kind = 4;
  item.Time = 44459.5;
  item.Context = "context " + std::to_string(n);
  item.Text = std::string(100, 'x');  // heap-allocated, unlike a short string
  item.Flags = 7;
  item.Mark = 8;
  item.Tag.Number = 9;
  item.Tag.Text = "tag";
  item.Tag.Value = 1.5;
  item.Tag.Kind = 2;
  return item;
}

void ExpectCleared(const TLogItem& item) {
  // The number is the one field that does not clear to zero.
  EXPECT_EQ(item.Number, -1);
  EXPECT_EQ(item.Level, 0);
  EXPECT_EQ(item.Kind, 0);
  EXPECT_EQ(item.Time, 0.0);
  EXPECT_EQ(item.Context, "");
  EXPECT_EQ(item.Text, "");
  EXPECT_EQ(item.Flags, 0);
  EXPECT_EQ(item.Mark, 0);
  EXPECT_EQ(item.Tag.Number, 0);
  EXPECT_EQ(item.Tag.Text, "");
  EXPECT_EQ(item.Tag.Value, 0.0);
  EXPECT_EQ(item.Tag.Kind, 0);
}

TEST(TBrixSimpleLoggerTest, StartsEmptyWithCrLfLineBreak) {
  const TBrixSimpleLogger logger;
  EXPECT_TRUE(logger.Items().empty());
  EXPECT_EQ(logger.LineBreak(), "\r\n");
}

TEST(TBrixSimpleLoggerTest, ClearItemResetsEveryFieldAndTheTag) {
  TLogItem item = FilledItem(5);
  TBrixSimpleLogger::ClearItem(item);
  ExpectCleared(item);
  ExpectCleared(TLogItem{});  // a new entry starts cleared
}

TEST(TBrixSimpleLoggerTest, ClearEmptiesTheList) {
  TBrixSimpleLogger logger;
  logger.Clear();  // an empty log stays as it is
  EXPECT_TRUE(logger.Items().empty());
  for (int i = 0; i < 3; ++i) logger.Items().push_back(FilledItem(i));
  logger.Clear();
  EXPECT_TRUE(logger.Items().empty());
  logger.Items().push_back(FilledItem(7));  // usable again; destruction releases the entry
}

}  // namespace
