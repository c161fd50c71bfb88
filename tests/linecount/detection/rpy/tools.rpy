import os
import sys


def main(paths):
    """Print the size of each file."""
    for path in paths:
        print(path, os.path.getsize(path))


if __name__ == "__main__":
    main(sys.argv[1:])
