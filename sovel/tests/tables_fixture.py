"""Fixtures for the labelled tables of the tutor's data file, and a runner of
the driver of FILE_TAB, the try-out and the song player."""

import os

import pcrun

DRIVER = os.environ.get("TABLES_DRIVER", "tables_driver")

FILE_END = "Файл_закончен\n"
TABLE_END = "Конец_таблицы\n"


def header(label, x=None, y=None, clear=False, width=64):
    """A table's header line: the label, X at characters 30-31, Y at 38-39,
    "Y" at 64 to clear the screen. Fields left None stay blank; `width` cuts
    the line short."""
    line = list(label.ljust(8, "_")[:8].ljust(64))
    if x is not None:
        line[29:31] = f"{x:2d}"
    if y is not None:
        line[37:39] = f"{y:2d}"
    if clear:
        line[63] = "Y"
    return "".join(line)[:width].rstrip() + "\n"


def colour_fields(start, outer_fg, outer_bg, dx, dy, inner_fg, inner_bg):
    """A line that begins with `start` and holds the six colour fields at
    characters 23, 27, 31, 35, 39 and 43."""
    line = list(start.ljust(44))
    for at, value in zip((23, 27, 31, 35, 39, 43), (outer_fg, outer_bg, dx, dy, inner_fg, inner_bg)):
        line[at - 1:at + 1] = f"{value:2d}"
    return "".join(line) + "\n"


def end_line(*fields):
    """The end line, with the six colour fields when they are given."""
    return colour_fields("Конец_таблицы", *fields) if fields else TABLE_END


def table(label, body, x=1, y=1, clear=False, end=TABLE_END):
    """A whole table: header, body lines, end line."""
    return header(label, x, y, clear) + "".join(line + "\n" for line in body) + end


def data_file(*tables, closed=True):
    """A data file: a line of free text, the tables, and "Файл_закончен"."""
    return ("Свободный текст вне таблиц\n" + "".join(tables) + (FILE_END if closed else "")).encode("cp866")


def message_tables(*labels):
    """A data file with a one-line table for each label, its own name as its text."""
    return data_file(*(table(label, [f"[{label}]"], x=30, y=12) for label in labels))


def drive(*args, **options):
    """Runs the driver with the arguments, passed in code page 866 as the
    tutor's texts are; `options` as pcrun.run() takes them."""
    return pcrun.run(DRIVER, args=[a.encode("cp866") if isinstance(a, str) else a for a in args], **options)


def pattern_char(column, row):
    """The character the driver's patterned screen has at (column, row)."""
    return chr(ord("a") + ((row - 1) * 80 + column - 1) % 26)


def pattern_attr(row):
    return 0x10 + (row - 1) % 6


def pattern_row(row):
    return "".join(pattern_char(c, row) for c in range(1, 81))
