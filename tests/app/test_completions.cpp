// The completion scripts come from the registry: every described option is offered, one
// registered after the app's own too, and the bash script completes as a user would see it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/Nolvex.App.h"
#include "app/Nolvex.Completions.h"
#include "app/Nolvex.Options.h"

namespace {

// An option the app does not have, registered as any row of the option table is.
constexpr std::string_view MadeUpValues[] = {"red", "green"};

std::unique_ptr<Nolvex::TApp> RegisteredApp() {
  auto app = std::make_unique<Nolvex::TApp>(Brix::TArgv{});
  app->Init();
  app->RegisterOptions();
  return app;
}

std::unique_ptr<Nolvex::TApp> AppWithMadeUpOption() {
  auto app = RegisteredApp();
  EXPECT_LT(app->CmdLineParser->FindOption("made-up"), 0) << "the made-up option became a real one: rename it";
  EXPECT_LT(app->CmdLineParser->FindOption("z"), 0) << "the made-up option became a real one: rename it";
  Nolvex::RegisterOption(*app->CmdLineParser,
                         {.ShortName = "z", .LongName = "made-up", .ValueKind = Brix::TClpValueKind::cvkRequired,
                          .Category = Nolvex::TOptionCategory::ocOutput, .Description = "A made-up hue: {values}.",
                          .ValueName = "HUE", .AllowedValues = MadeUpValues, .Repeatable = true});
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

// A registered option reaches every script with its names, values and description, and
// nothing in the scripts names an option by hand.
TEST(TCompletionsTest, AnOptionRegisteredLaterReachesEveryScript) {
  const auto app = AppWithMadeUpOption();
  struct TRow {
    const char* Shell;
    std::vector<std::string> Lines;
  };
  const TRow rows[] = {
      {"bash",
       {"    -z|--made-up)\n      COMPREPLY=($(compgen -W 'red green' -- \"$cur\")); return ;;\n",
        " -z --made-up="}},
      {"zsh",
       {"  '*-z=[A made-up hue\\: red or green.]:HUE:(red green)' \\\n",
        "  '*--made-up=[A made-up hue\\: red or green.]:HUE:(red green)' \\\n"}},
      {"fish", {"complete -c nolvex -s z -l made-up -x -a 'red green' -d 'A made-up hue: red or green.'\n"}},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Shell);
    const std::string script = Nolvex::CompletionScript(*app->CmdLineParser, row.Shell);
    for (const std::string& line : row.Lines) EXPECT_NE(script.find(line), std::string::npos) << line << script;
  }
}

TEST(TCompletionsTest, BashScriptCompletesNamesAndValues) {
  if (std::system("bash -c true >/dev/null 2>&1") != 0) GTEST_SKIP() << "no bash";
  const auto app = AppWithMadeUpOption();
  const auto path = std::filesystem::temp_directory_path() / ("nolvex-completion-" + std::to_string(::getpid()));
  {
    std::ofstream(path) << Nolvex::CompletionScript(*app->CmdLineParser, "bash");
  }
  struct TRow {
    const char* Words;  // COMP_WORDS as bash splits them (at "=" too); the last one is completed
    const char* Expected;
  };
  const TRow rows[] = {
      {"nolvex --exc", "--exclude= --exclude-dir= --exclude-lang= "},
      {"nolvex --format = j", "json "},
      {"nolvex --format = \"\"", "text json csv "},
      {"nolvex --format c", "csv "},
      {"nolvex -i", "-ifsl -idsl "},
      {"nolvex --made", "--made-up= "},
      {"nolvex --made-up = g", "green "},
      {"nolvex -z \"\"", "red green "},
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
