// Writes the shell completion scripts of the registered options into one directory:
// nolvex.bash, _nolvex (zsh) and nolvex.fish. Run by the build, never installed.
#include <fstream>
#include <iostream>
#include <string>

#include "app/Nolvex.App.h"
#include "app/Nolvex.Completions.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: nolvex_completions OUTPUT_DIR\n";
    return 2;
  }
  Nolvex::TApp app{Brix::TArgv{}};
  app.Init();
  app.RegisterOptions();
  const std::string dir = argv[1];
  const std::pair<const char*, const char*> files[] = {{"bash", "/nolvex.bash"},
                                                       {"zsh", "/_nolvex"},
                                                       {"fish", "/nolvex.fish"}};
  for (const auto& [shell, name] : files) {
    std::ofstream out(dir + name, std::ios::binary);
    out << Nolvex::CompletionScript(*app.CmdLineParser, shell);
    if (!out.flush()) {
      std::cerr << "nolvex_completions: cannot write " << dir << name << "\n";
      return 1;
    }
  }
  return 0;
}
