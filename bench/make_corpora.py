#!/usr/bin/env python3
"""Builds the benchmark corpora deterministically (same bytes on every run).

  big-lf.txt    1 GiB of text lines ended by LF
  big-crlf.txt  the same lines ended by CR LF
  tree/         200 000 small files (about 2.3 KB each) in about 9 300 directories
  tree-git/     tree/ again (hard links) as a work tree: a 30-pattern .gitignore at the
                root and 500 nested .gitignore files; with git installed a real repository
                (every file the rules keep added, and a few ignored ones added by force),
                else one made by hand (HEAD, objects/, refs/), with no index
  tree-ignores/ 1 000 directories (10 x 100) each with a 50-100 KB .gitignore (about 76 MB
                of patterns) and a subdirectory, so that every file's patterns are needed at
                once: the memory the ignore rules take
  million/      1 000 000 empty files in 1 000 directories (only with --million: about
                4 GB of inodes and directory blocks; delete it when done)
"""
import glob
import os
import random
import shutil
import subprocess
import sys

GIB = 1 << 30


def text_block(rng, size, eol):
    words = [b"alpha", b"beta", b"gamma", b"delta", b"x", b"lorem", b"ipsum", b"0123456789", b"\t", b"{", b"}"]
    lines = []
    total = 0
    while total < size:
        if rng.random() < 0.12:
            line = b""
        else:
            line = b" ".join(rng.choice(words) for _ in range(rng.randint(1, 14)))
        lines.append(line + eol)
        total += len(line) + len(eol)
    return b"".join(lines)


def write_big(path, eol, size):
    if os.path.exists(path) and os.path.getsize(path) >= size:
        return
    rng = random.Random(42)
    block = text_block(rng, 4 << 20, eol)
    with open(path, "wb") as f:
        written = 0
        while written < size:
            chunk = block[: size - written]
            f.write(chunk)
            written += len(chunk)


def write_tree(root, files, dirs_wanted):
    marker = os.path.join(root, ".complete")
    if os.path.exists(marker):
        return
    rng = random.Random(7)
    # A balanced three-level tree (21 x 21 x 20 below the root), like a source tree.
    dirs = [root]
    os.makedirs(root, exist_ok=True)
    level = [root]
    for fanout in (21, 21, 20):
        nxt = []
        for parent in level:
            for k in range(fanout):
                if len(dirs) >= dirs_wanted:
                    break
                d = os.path.join(parent, "d%02d" % k)
                os.mkdir(d)
                dirs.append(d)
                nxt.append(d)
        level = nxt
    pool = [text_block(rng, rng.randint(200, 4400), rng.choice([b"\n", b"\n", b"\r\n"])) for _ in range(512)]
    for i in range(files):
        d = dirs[(i * 7919) % len(dirs)]
        with open(os.path.join(d, "f%06d.txt" % i), "wb") as f:
            f.write(pool[i % len(pool)])
    open(marker, "w").close()


ROOT_PATTERNS = [
    "*.o", "*.obj", "*.a", "*.so", "*.dll", "*.exe", "*.class", "*.pyc", "__pycache__/", "*.log",
    "!keep.log", "*.tmp", "*.bak", "*.swp", "*~", ".DS_Store", "build/", "dist/", "/out", "target/",
    "node_modules/", "coverage/", ".idea/", ".vscode/", "**/cache/", "docs/_build/", "vendor/**/test/",
    "*.min.js", "[Tt]humbs.db", "d00/d0[0-4]/f*7.txt",
]


def write_git_tree(source, root):
    marker = os.path.join(root, ".complete")
    if os.path.exists(marker):
        return
    rng = random.Random(11)
    dirs = []
    for parent, subdirs, files in os.walk(source):
        subdirs.sort()
        rel = os.path.relpath(parent, source)
        target = os.path.join(root, rel) if rel != "." else root
        os.makedirs(target, exist_ok=True)
        dirs.append(target)
        for name in sorted(files):
            if name != ".complete":
                os.link(os.path.join(parent, name), os.path.join(target, name))
    with open(os.path.join(root, ".gitignore"), "w") as f:
        f.write("\n".join(ROOT_PATTERNS) + "\n")
    for d in rng.sample(dirs[1:], 500):
        with open(os.path.join(d, ".gitignore"), "w") as f:
            f.write("*.gen\n/local/\n!important.gen\nf%06d.txt\n" % rng.randrange(200_000))
    open(marker, "w").close()


def make_repository(root):
    git_dir = os.path.join(root, ".git")
    if os.path.exists(os.path.join(git_dir, "HEAD")):
        return
    if os.path.isdir(git_dir):
        shutil.rmtree(git_dir)  # an older corpus's: no repository
    env = dict(os.environ, HOME=root, XDG_CONFIG_HOME="", GIT_CONFIG_NOSYSTEM="1", GIT_CONFIG_GLOBAL=os.devnull)
    if shutil.which("git"):
        subprocess.run(["git", "init", "-q"], cwd=root, check=True, env=env)
    else:
        for d in ("objects", "refs"):
            os.makedirs(os.path.join(git_dir, d), exist_ok=True)
        with open(os.path.join(git_dir, "HEAD"), "w") as f:
            f.write("ref: refs/heads/main\n")
    os.makedirs(os.path.join(git_dir, "info"), exist_ok=True)
    with open(os.path.join(git_dir, "info", "exclude"), "w") as f:
        f.write("# local excludes\n*.orig\n")
    if shutil.which("git"):
        subprocess.run(["git", "add", "-A"], cwd=root, check=True, env=env)
        forced = sorted(os.path.relpath(p, root) for p in glob.glob(os.path.join(root, "d00", "d0[0-4]", "*", "f*7.txt")))
        forced += sorted(os.path.relpath(p, root) for p in glob.glob(os.path.join(root, "d00", "d0[0-4]", "f*7.txt")))
        if forced:
            subprocess.run(["git", "add", "-f", "--"] + forced, cwd=root, check=True, env=env)


def write_ignores(root):
    marker = os.path.join(root, ".complete")
    if os.path.exists(marker):
        return
    rng = random.Random(5)
    for d in ("objects", "refs"):
        os.makedirs(os.path.join(root, ".git", d), exist_ok=True)
    with open(os.path.join(root, ".git", "HEAD"), "w") as f:
        f.write("ref: refs/heads/main\n")
    shapes = ["build-%d/", "*.ext%d", "src/gen/file%d.txt", "!keep%d.log", "**/cache%d/", "out/[a-c]%d*.o",
              "docs/_b%d/**", "tmp%d?.bak"]
    for top in range(10):
        for sub in range(100):
            d = os.path.join(root, "t%02d" % top, "s%03d" % sub)
            os.makedirs(os.path.join(d, "c"), exist_ok=True)
            size = rng.randint(50_000, 100_000)
            lines, n = [], 0
            while n < size:
                line = rng.choice(shapes) % rng.randrange(10**6)
                lines.append(line)
                n += len(line) + 1
            with open(os.path.join(d, ".gitignore"), "w") as f:
                f.write("\n".join(lines) + "\n")
            for k in range(5):
                with open(os.path.join(d, "f%d.txt" % k), "w") as f:
                    f.write("x\n")
            with open(os.path.join(d, "c", "g.txt"), "w") as f:
                f.write("x\n")
    open(marker, "w").close()


def edit_files(root, percent):
    """Edits percent % of the .txt files below root (not in .git), the same ones on every run:
    in each a line changed, one inserted and one deleted."""
    rng = random.Random(11)
    names = sorted(os.path.join(d, f) for d, _, fs in os.walk(root)
                   if os.path.relpath(d, root).split(os.sep)[0] != ".git" for f in fs if f.endswith(".txt"))
    for name in rng.sample(names, int(len(names) * percent / 100)):
        with open(name, "rb") as f:
            lines = f.read().split(b"\n")
        at = rng.randrange(len(lines))
        lines[at] = b"changed " + lines[at]
        lines.insert(rng.randrange(len(lines)), b"inserted line")
        del lines[rng.randrange(len(lines))]
        with open(name, "wb") as f:
            f.write(b"\n".join(lines))


def write_million(root, files, dirs):
    """Empty files: what is measured is the list and the per-file work, not the reading."""
    marker = os.path.join(root, ".complete")
    if os.path.exists(marker):
        return
    per_dir = files // dirs
    for d in range(dirs):
        sub = os.path.join(root, "dir%04d" % d)
        os.makedirs(sub, exist_ok=True)
        for i in range(per_dir):
            # Names of about 35 bytes with the directory, as in a source tree.
            name = os.path.join(sub, "file_%04d_%07d.txt" % (d, d * per_dir + i))
            os.close(os.open(name, os.O_CREAT | os.O_WRONLY, 0o644))
    open(marker, "w").close()


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    million = "--million" in sys.argv[1:]
    out = args[0] if args else "bench-data"
    os.makedirs(out, exist_ok=True)
    write_big(os.path.join(out, "big-lf.txt"), b"\n", GIB)
    write_big(os.path.join(out, "big-crlf.txt"), b"\r\n", GIB)
    write_tree(os.path.join(out, "tree"), 200_000, 9_300)
    write_git_tree(os.path.join(out, "tree"), os.path.join(out, "tree-git"))
    make_repository(os.path.join(out, "tree-git"))
    write_ignores(os.path.join(out, "tree-ignores"))
    if million:
        write_million(os.path.join(out, "million"), 1_000_000, 1_000)
    print(out)


if __name__ == "__main__":
    main()
