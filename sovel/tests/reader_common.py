"""What the reader's scenario tests share: a small installation of the tutor
built in a temporary folder (a data file whose every message says its own
label, a parameter file, lesson files), key scripts that watch the messages
shown after a key, and readers of the window on a dump."""

import unittest

import pcrun
from tables_fixture import header

TEXT, PROGRAM = "\x1e", "\x1d"            # the link markers, bytes 30 and 29
SHOWN = {TEXT: "▲", PROGRAM: "↔"}         # and the characters the screen shows for them

WINDOW_ATTR = 0x70                        # the window's colours from start-up on
BAR_ATTR = 0x4A
MESSAGE_ROW, MESSAGE_COLUMN = 12, 30      # where every message of the fixture stands

MESSAGES = ["Автор___", "Подкл_ТФ", "Возвр_ТФ", "НЕТ_Отка", "НЕТ___ТФ", "НЕТ_подк", "Под_Ф_ск",
            "НЕТ_СкСт", "ПодНЕзав", "Оглавлен", "Экран_СВ", "Экран_НЗ", "Крыша_СВ", "Дно_Сниз",
            "Прев_дли", "Эксп_ПрФ", "НЕТ_ЭтПр", "НЕТ_incl", "НЕ_Запис"]
HELP_PAGES = {"Помощь__": "HELP PAGE ONE", "Помощь_1": "HELP PAGE TWO"}
FAREWELL = "FAREWELL, READER"


def table(label, body, x=MESSAGE_COLUMN, y=MESSAGE_ROW, clear=False):
    """The lines of a labelled table: its header, the body lines, an end line
    without colour fields."""
    return [header(label, x, y, clear).rstrip("\n"), *body, "Конец_таблицы"]


def data_file(skip=()):
    """Sovel.txt: every message table shows "MSG " and its label."""
    lines = ["Data file of the reader's tests"]
    for label in MESSAGES:
        if label not in skip:
            lines += table(label, [f"MSG {label}"])
    for label, text in HELP_PAGES.items():
        lines += table(label, [text], x=10, y=5, clear=True)
    lines += table("Половина", [FAREWELL], x=20, y=10, clear=True)
    lines.append("Файл_зак")
    return cp866(lines)


def param_line(name, value, before="  ", after="  ║"):
    """A parameter line: its value after the "║" at the 33rd character."""
    return f"{name:<32}║{before}{value}{after}"


def param_file(contents="texts/oglav.txt", textes="texts/", progr_ist="progs/",
               progr_test="test/", main_test="main.c"):
    lines = ["╔══ parameters of the tutor ══╗",
             param_line("Contents file", contents),
             "a line without the mark",
             param_line("Lesson folder", textes),
             param_line("Program folder", progr_ist),
             param_line("Test folder", progr_test),
             param_line("Main test file", main_test),
             param_line("Not read", "later/")]
    return cp866(lines)


def cp866(lines, end="\n"):
    return "".join(line + end for line in lines).encode("cp866")


def lesson(tag, count, links=None):
    """Lesson lines "TAG 001" ... (1-based numbers); links maps a line number
    to the text that replaces it."""
    links = links or {}
    return [links.get(n, f"{tag} {n:03d}") for n in range(1, count + 1)]


def link(name, marker=TEXT, closing=None, text="go to"):
    return f"{text} {marker}{name}{marker if closing is None else closing}"


def installation(lessons, data=None, params=None):
    """The files of an installation: lessons maps a path under texts/ to its
    lines (or to bytes, written as they are)."""
    files = {"Sovel.txt": data if data is not None else data_file(),
             "Sovel_ns.txt": params if params is not None else param_file()}
    for name, lines in lessons.items():
        files[f"texts/{name}"] = lines if isinstance(lines, bytes) else cp866(lines)
    return files


def look(prefix, span=6000, step=100):
    """Key script tokens that dump the screen every `step` virtual ms for
    `span` ms after the key before them: messages come and go meanwhile."""
    return pcrun.snaps_at(range(step, span + 1, step), [f"{prefix}_{n:03d}" for n in range(span // step)])


def messages(result, prefix):
    """The labels of the messages seen in the dumps of look(prefix), in order:
    a label counts again only after a dump without it."""
    seen, before = [], None
    for name in result.dump_names():
        if not (name.startswith(prefix + "_") and name[len(prefix) + 1:].isdigit()):
            continue
        text = result.dump(name).text(MESSAGE_COLUMN, MESSAGE_ROW, 12)
        label = text[4:] if text.startswith("MSG ") else None
        if label and label != before:
            seen.append(label)
        before = label
    return seen


def shown(line):
    """A lesson line as the window shows it."""
    return "".join(SHOWN.get(c, c) for c in line)


class ReaderTestCase(unittest.TestCase, pcrun.ScreenAssertions):
    def run_sovel(self, files, keys="", **kwargs):
        return pcrun.run("Sovel", keys=keys, files=files, **kwargs)

    def assertWindow(self, screen, lines, first_row=1):
        """Rows from first_row show `lines` (as the window shows them)."""
        self.assertRows(screen, first_row, [shown(line) for line in lines])

    def assertDots(self, screen, rows):
        for row in rows:
            self.assertRow(screen, row, "." * 79)

    def assertBar(self, screen, row):
        """The bar stands on `row` and on no other row of the window."""
        for r in range(1, screen.rows + 1):
            attrs = set(screen.row_attrs(r))
            if r == row:
                self.assertEqual(attrs, {BAR_ATTR}, f"the bar is not on row {row}\n{screen}")
            elif attrs == {BAR_ATTR}:
                self.fail(f"the bar is on row {r}, expected {row}\n{screen}")
