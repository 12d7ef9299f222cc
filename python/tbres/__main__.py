"""python -m tbres, and the console script tbres: the command-line program
tbres, with the arguments given.

    tbres                 the five-question dialogue
    tbres survey ...      a batch subcommand (tbres --help)
"""

import sys

from . import _tbres


def main():
    """Runs the program on the arguments after the command's name; returns its exit status."""
    return _tbres.command_line(sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
