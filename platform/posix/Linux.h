// platform/posix/Linux.h: the calls of the POSIX body that only Linux has, gathered so that
// the other files use POSIX.1-2008 alone and a port to another POSIX system replaces
// Linux.cpp (and the flag below) only. Each declaration names what such a port would use.
// Linux.cpp also holds OsShortName, OsName, UseOwnFileContext and AvailableCpuCount of
// Platform.h.
#pragma once
#include <fcntl.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/Platform.h"

namespace Platform::Linux {

// Flags that open a directory only to look names up in it: O_PATH needs neither the right to
// read it nor a read-ahead. (Elsewhere: O_SEARCH | O_DIRECTORY | O_CLOEXEC where it exists.)
inline constexpr int DirLookupFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// Appends the entries of the directory open as fd, read from its start; "." and ".." as
// listed. An entry of unknown kind is looked up in the directory and skipped when it has
// vanished. False when fd cannot be rewound. (Elsewhere: readdir on fdopendir of a dup.)
bool ReadEntries(int fd, std::vector<TDirEntry>& entries);

// True when the file system of dirFd reports the true size of its regular files, so that a
// short read is the end of a file. (Elsewhere: false, which is always correct, only slower.)
bool HasExactSizes(int dirFd);

// Looks name up relative to at and fills status's kind, size and times, the birth time as
// creation time where the file system keeps one. False, status untouched, with errno set.
// (Elsewhere: fstatat, with the change time as creation time.)
bool StatAt(int at, const char* name, bool followLink, TFileStatus& status);

// The path of the running executable; empty when the OS does not say. (Elsewhere: empty.)
std::string OwnExecutablePath();

// The calling thread's id; async-signal-safe. (Elsewhere: pthread_self and pthread_equal.)
pid_t CurrentThreadId();

}  // namespace Platform::Linux
