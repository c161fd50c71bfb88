// app/Nolvex.Extensions.h: the options beyond the first design's eight.
// Every one is registered hidden (so -h and the usage line stay as they are) under one of
// the categories below; --help-all lists them after the help screen, one heading per
// category, in the help screen's layout. Each takes no value or requires one.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "app/Nolvex.App.h"
#include "app/Nolvex.FileList.h"
#include "cmdline/Brix.CmdLineParser.h"

namespace Nolvex {

inline constexpr std::string_view CategorySelection = "selection";
inline constexpr std::string_view CategoryCounting = "counting";
inline constexpr std::string_view CategoryOutput = "output";

// Registers an extension option: hidden, long name only unless shortName is given.
void RegisterExtensionOption(Brix::TBrixCmdLineParser& parser, std::string_view shortName, std::string_view longName,
                             Brix::TClpValueKind valueKind, std::string_view description, std::string_view valueName,
                             std::string_view category);

// --help-all and the options that choose the files.
void RegisterSelectionOptions(Brix::TBrixCmdLineParser& parser);

// Copies the given selection options into params.
void ReadSelectionOptions(const Brix::TBrixCmdLineParser& parser, TAppParams& params);

// The names of the file lists params name, in order (--files-from first); throws
// TFileListError for a list that cannot be read or a name that is no regular file, or
// with --keep-going appends such a name to skipped.
Brix::TStringArray ReadListedFiles(const TAppParams& params, std::vector<TSkippedListEntry>& skipped);

// The extension options under "Selection:", "Counting:" and "Output:" (a category with no
// option is left out), each block led by an empty line, as the help screen's blocks are.
std::string ExtensionOptionsText(const Brix::TBrixCmdLineParser& parser);

}  // namespace Nolvex
