"""python -m tbres: the command-line program tbres, with the arguments given.

    python -m tbres                 the five-question dialogue
    python -m tbres survey ...      a batch subcommand (python -m tbres --help)
"""

import sys

from . import _tbres

sys.exit(_tbres.command_line(sys.argv[1:]))
