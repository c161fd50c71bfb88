// TRevisionCounter against counting the same bytes as files: on a real repository of many
// files (several streams, a share of many runs each), every outcome equals CountLines on
// the checked-out file, in list order, whether the blobs are read by several workers, by
// fewer than wanted (threads that cannot start) or by the caller alone; a blob git does not
// have is an error, never a short count.
#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

#include "app/Nolvex.RevisionCounter.h"
#include "revision/Nolvex.RevisionFiles.h"
#include "tests/gitrepo/GitTestSupport.h"
#include "tests/support/ThreadStarterDouble.h"

namespace {

using namespace Nolvex;

std::string Shown(const TFileOutcome& outcome) {
  if (outcome.Error) {
    try {
      std::rethrow_exception(outcome.Error);
    } catch (const std::exception& error) {
      return std::string("error: ") + error.what();
    }
  }
  return std::to_string(outcome.Stats.Size) + " " + std::to_string(outcome.Stats.Lines) + " " +
         std::to_string(outcome.Stats.BlankLines) + " " + std::string(LanguageName(outcome.Language.Language)) + " " +
         std::to_string(outcome.Language.Counts.Code) + " " + std::to_string(outcome.Language.Counts.Comments);
}

class TRevisionCounterTest : public ::testing::Test {
protected:
  void SetUp() override {
    SKIP_WITHOUT_GIT();
    work_ = tree_.Dir("w");
    GitTest::Git(work_, "init -q");
    // 300 files of different sizes and languages: about ten runs of the list per stream.
    for (int i = 0; i < 300; ++i) {
      std::string content;
      for (int line = 0; line < i % 17; ++line) content += line % 3 == 0 ? "// note\r\n" : "int x;\n\n";
      const char* extension = i % 3 == 0 ? ".c" : i % 3 == 1 ? ".py" : ".txt";
      tree_.File("w/d" + std::to_string(i % 7) + "/f" + std::to_string(i) + extension, content);
    }
    GitTest::Git(work_, "add -A");
    GitTest::Git(work_, "commit -q -m c");
    files_.Open(work_, "HEAD");
    for (const Brix::TRevisionFile& file : files_.Files()) {
      names_.Append(names_.AddDirectory("HEAD:"), file.Path);
      ids_.push_back(file.BlobId);
      TFileOutcome expected;
      TCountOptions options;
      options.Language = &expected.Language;
      CountLines(tree_.Path("w/" + file.Path), expected.Stats, options);
      expected_.push_back(Shown(expected));
    }
    names_.FinishAdding();
  }

  std::vector<std::string> CountAll(std::vector<std::string> ids, unsigned streams) {
    TRevisionCounter counter(names_, 5, std::move(ids), work_, true, nullptr, streams);
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < names_.Size(); ++i) shown.push_back(Shown(counter.Take(i)));
    return shown;
  }

  TestSupport::TTempTree tree_;
  std::string work_;
  TRevisionFiles files_;
  Brix::TFoundFileList names_;
  std::vector<std::string> ids_;
  std::vector<std::string> expected_;
};

TEST_F(TRevisionCounterTest, EveryOutcomeEqualsTheCheckedOutFileInListOrder) {
  ASSERT_EQ(expected_.size(), 300U);
  for (const unsigned streams : {1U, 4U, 8U}) {
    SCOPED_TRACE("streams " + std::to_string(streams));
    EXPECT_EQ(CountAll(ids_, streams), expected_);
  }
  for (const std::size_t failAt : {0U, 2U}) {  // none of the workers, or two of four
    SCOPED_TRACE("threads fail from start " + std::to_string(failAt));
    TestSupport::TFailingThreadStarter starter(failAt);
    EXPECT_EQ(CountAll(ids_, 4), expected_);
    EXPECT_EQ(starter.Started(), failAt);
  }
}

TEST_F(TRevisionCounterTest, ABlobGitDoesNotHaveIsAnErrorOfItsFileOnly) {
  std::vector<std::string> ids = ids_;
  ids[150] = std::string(40, 'e');
  const std::vector<std::string> shown = CountAll(ids, 4);
  ASSERT_EQ(shown.size(), expected_.size());
  EXPECT_EQ(shown[149], expected_[149]);
  EXPECT_EQ(shown[150], "error: Unable to read file \"HEAD:" + files_.Files()[150].Path + "\": git has no blob " +
                            ids[150] + " (" + ids[150] + " missing)");
  // The rest of that stream cannot be read after it; no outcome is a shorter count.
  for (std::size_t i = 151; i < shown.size(); ++i) {
    if (shown[i] != expected_[i]) {
      EXPECT_TRUE(shown[i].starts_with("error: ")) << i << ": " << shown[i];
    }
  }
}

}  // namespace
