"""Small additions to pcrun for the console exercises."""

import pcrun

SCRIPT_USED_UP = 124  # a headless run whose key script ran out at a wait


def headless(program, keys):
    return pcrun.run(program, keys=keys)


def plain(program, stdin):
    """(status, standard output) of a run with standard input given as text."""
    r = pcrun.run(program, env={"PC_BACKEND": "plain"}, stdin=stdin)
    return r.status, r.stdout


def shown(result):
    """The rows of the final screen without trailing blanks, and without the
    empty rows below the last written one."""
    rows = [line.rstrip() for line in result.dump().lines]
    while rows and not rows[-1]:
        rows.pop()
    return rows
