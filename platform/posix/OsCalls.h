// platform/posix/OsCalls.h: what the POSIX body needs beyond POSIX.1-2008, gathered so that
// the other files use POSIX alone. Linux.cpp gives it by Linux's own calls (getdents64,
// statx, fstatfs, /proc, gettid); Portable.cpp by POSIX calls alone, for any other system and
// for a Linux build configured with NOLVEX_PORTABLE_POSIX=ON (which tests that it works).
// Both also hold OsShortName, OsName, UseOwnFileContext and AvailableCpuCount of Platform.h.
#pragma once
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace Platform::OsCalls {

// Flags that open a directory only to look names up in it.
extern const int DirLookupFlags;

// Appends the entries of the directory open as fd, read from its start; "." and ".." as
// listed. An entry of unknown kind is looked up in the directory and skipped when it has
// vanished. False when the listing cannot be started.
bool ReadEntries(int fd, std::vector<TDirEntry>& entries);

// True when the file system of dirFd reports the true size of its regular files, so that a
// short read is the end of a file. False is always correct, only slower.
bool HasExactSizes(int dirFd);

// Looks name up relative to at and fills status's kind, size and times; the creation time is
// the birth time where it is known, else the change time. False, status untouched, with
// errno set.
bool StatAt(int at, const char* name, bool followLink, TFileStatus& status);

// The path of the running executable; empty when the OS does not say.
std::string OwnExecutablePath();

// Remembers the calling thread as the one that handles the terminating signals.
void MarkSignalThread();
// True on that thread; async-signal-safe.
bool OnSignalThread();

}  // namespace Platform::OsCalls
