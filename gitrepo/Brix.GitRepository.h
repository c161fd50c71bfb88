// gitrepo/Brix.GitRepository.h: where a git work tree begins and where its repository is, as
// git decides them, read from the files themselves (no git process: a walk asks this of
// every directory it enters). A directory holds a repository when its ".git" is
//   a directory that is a repository: HEAD (a "ref: refs/..." line, an object id, or a link
//     to refs/...), objects/ and refs/ (in its common directory for a linked worktree)
//   a file whose first line is "gitdir: PATH" (relative to the file's directory) naming one
// Anything else named .git (an empty directory, a garbage file, a FIFO, a dangling link, a
// gitdir line to nowhere) is no repository: the search goes on up, and a walk keeps the
// rules of the repository around it. A linked worktree's common directory (its "commondir"
// file) holds the info/exclude, config and objects of all its worktrees.
// Not read: GIT_DIR and the other environment variables, core.worktree, ceiling directories.
#pragma once
#include <optional>
#include <string>

namespace Brix {

struct TGitRepository {
  std::string WorkTree;   // the directory holding .git
  std::string GitDir;     // the .git directory, or where a .git file points
  std::string CommonDir;  // GitDir, or a linked worktree's common directory

  // The common directory's info/exclude: the repository's own ignore rules.
  std::string InfoExcludePath() const;
  // The common directory's info/attributes: the repository's own attributes.
  std::string InfoAttributesPath() const;
};

// The repository of the work tree dir belongs to: dir's own, else the nearest parent's.
// dir is absolute or relative to the current directory; the paths found are absolute.
// nullopt outside every work tree.
std::optional<TGitRepository> FindRepository(const std::string& dir);

// dir's own repository (dir is its work tree's root), without looking up: nullopt when dir
// holds none. A walk asks this of each directory: below a nested repository's root its own
// ignore rules apply, not the outer ones.
std::optional<TGitRepository> RepositoryAt(const std::string& dir);

// True when dir holds a repository of its own, as git tells a nested repository while it
// walks the outer one: RepositoryAt, or a .git file that exists but cannot be read (git
// does not look inside it either).
bool IsRepositoryRoot(const std::string& dir);

// True when gitDir is a repository directory (the test above for a .git directory).
bool IsGitDirectory(const std::string& gitDir);

}  // namespace Brix
