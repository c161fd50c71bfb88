// The completion scripts come from the registry: every described option is offered, and
// the bash script completes as a user would see it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/Nolvex.App.h"
#include "app/Nolvex.Completions.h"

namespace {

std::unique_ptr<Nolvex::TApp> RegisteredApp() {
  auto app = std::make_unique<Nolvex::TApp>(Brix::TArgv{});
  app->Init();
  app->RegisterOptions();
  // An option registered later, by any module, must reach the scripts without edits.
  app->CmdLineParser->RegisterLongOption("format", Brix::TClpValueKind::cvkRequired, true, "Output format.", "F",
                                         "output");
  app->CmdLineParser->SetOptionAllowedValues("format", {"text", "json", "csv"});
  return app;
}

// Standard output of a shell command.
std::string Capture(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe.get())) out += buffer;
  return out;
}

TEST(TCompletionsTest, EveryDescribedOptionIsInEveryScript) {
  const auto app = RegisteredApp();
  for (std::string_view shell : Nolvex::CompletionShells) {
    SCOPED_TRACE(std::string(shell));
    const std::string script = Nolvex::CompletionScript(*app->CmdLineParser, shell);
    ASSERT_FALSE(script.empty());
    for (const Brix::TClpOption& option : app->CmdLineParser->Options()) {
      if (option.Description.empty()) continue;
      if (!option.LongName.empty()) {
        EXPECT_NE(script.find(option.LongName), std::string::npos) << option.LongName;
      }
      if (!option.ShortName.empty()) {
        EXPECT_NE(script.find(option.ShortName), std::string::npos) << option.ShortName;
      }
    }
    EXPECT_NE(script.find("json"), std::string::npos);
  }
  EXPECT_TRUE(Nolvex::CompletionScript(*app->CmdLineParser, "tcsh").empty());
}

TEST(TCompletionsTest, BashScriptCompletesNamesAndValues) {
  if (std::system("bash -c true >/dev/null 2>&1") != 0) GTEST_SKIP() << "no bash";
  const auto app = RegisteredApp();
  const auto path = std::filesystem::temp_directory_path() / ("nolvex-completion-" + std::to_string(::getpid()));
  {
    std::ofstream(path) << Nolvex::CompletionScript(*app->CmdLineParser, "bash");
  }
  struct TRow {
    const char* Words;  // COMP_WORDS as bash splits them (at "=" too); the last one is completed
    const char* Expected;
  };
  const TRow rows[] = {
      {"nolvex --exc", "--exclude= --exclude-dir= "},
      {"nolvex --format = j", "json "},
      {"nolvex --format = \"\"", "text json csv "},
      {"nolvex --format c", "csv "},
      {"nolvex -i", "-ifsl -idsl "},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Words);
    // compopt works only inside a real completion; here it is a no-op.
    const std::string command = "bash -c 'compopt() { :; }; source \"" + path.string() + "\"; COMP_WORDS=(" +
                                row.Words + "); COMP_CWORD=$((${#COMP_WORDS[@]}-1)); _nolvex; " +
                                "printf \"%s \" \"${COMPREPLY[@]}\"'";
    EXPECT_EQ(Capture(command), row.Expected);
  }
  std::filesystem::remove(path);
}

}  // namespace
