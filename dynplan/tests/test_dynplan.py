"""dynplan: every table, the plan and the maximum, as printed and as shown."""

import itertools
import re
import unittest

import pcrun

SCRIPT_USED_UP = 124  # a headless run whose key script ran out at a wait

# Gain of each level (0 to 5, 50 units each) for recipients 1 to 4.
GAIN = [
    [0, 15, 32, 39, 46, 52],
    [0, 12, 30, 38, 45, 54],
    [0, 17, 33, 40, 47, 60],
    [0, 13, 31, 37, 44, 63],
]
LEVELS = range(6)

# Headings in the order printed, and whether each is a 6 x 6 table.
SECTIONS = [("S(k-1)", False), ("X(k)", True), ("S(k)", True), ("f3(x3)+z4(S3)", True),
            ("z3(S2)", False), ("x3(S2)", False), ("f2(x2)+z3(S2)", True),
            ("z2(S1)", False), ("x2(S1)", False), ("f1(x1)+z2(S1)", True),
            ("z1(S0)", False), ("x1(S0)", False)]


def run_plain(*args, stdin="k"):
    """(status, standard output); standard input holds the final key."""
    r = pcrun.run("dynplan", args=args, env={"PC_BACKEND": "plain"}, stdin=stdin)
    return r.status, r.stdout


def run_headless(keys):
    """(status, final screen)."""
    r = pcrun.run("dynplan", keys=keys)
    return r.status, r.dump()


def parse(out):
    """The numbers of every section: {heading: list of rows}, plan, maximum."""
    parts = out.split("\n\n\t\t\t")
    assert len(parts) == len(SECTIONS) + 2, f"{len(parts)} sections"
    tables = {}
    for (name, square), part in zip(SECTIONS, parts[1:]):
        heading, _, body = part.partition("\n")
        assert heading == name, heading
        numbers = [int(n) for n in re.findall(r"-?\d+", body)]
        tables[name] = [numbers[r * 6:r * 6 + 6] for r in range(6 if square else 1)]
    m = re.fullmatch(r"x_rezult\n((?:\tx\d = \d+  )*)\n\t\t\tMaximum = (\d+)", parts[-1])
    assert m, repr(parts[-1])
    plan = [int(v) for v in re.findall(r"x\d = (\d+)", m.group(1))]
    return tables, plan, int(m.group(2))


def render(tables, plan, maximum):
    """The output those numbers give in the program's formats."""
    def cells(row):
        return "".join(f"\t{v}  " for v in row)
    out = "Dinamicheskoe programmirovanie\n"
    for name, square in SECTIONS:
        out += f"\n\n\t\t\t{name}\n"
        rows = tables[name]
        out += "".join("\n" + cells(r) for r in rows) if square else cells(rows[0])
    out += "\n\n\t\t\tx_rezult\n" + "".join(f"\tx{i + 1} = {v}  " for i, v in enumerate(plan))
    return out + f"\n\t\t\tMaximum = {maximum}"


def best(recipients, level):
    """Largest total gain of the given recipients sharing `level`, by trying all."""
    return max(sum(GAIN[r][n] for r, n in zip(recipients, split))
               for split in itertools.product(LEVELS, repeat=len(recipients))
               if sum(split) == level)


def expand_tabs(line):
    return line.expandtabs(8)


class DynplanOutputTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.status, cls.out = run_plain()
        cls.tables, cls.plan, cls.maximum = parse(cls.out)

    def test_status_and_exact_formats(self):
        self.assertEqual(self.status, 0)
        self.assertEqual(self.out, render(self.tables, self.plan, self.maximum))
        self.assertTrue(self.out.endswith("Maximum = 80"), "no line feed after the maximum")

    def test_best_values_and_amounts(self):
        t = self.tables
        expected = {
            "z3(S2)": [0, 17, 33, 48, 64, 71], "x3(S2)": [0, 50, 100, 50, 100, 150],
            "z2(S1)": [0, 17, 33, 48, 64, 78], "x2(S1)": [0, 0, 0, 0, 0, 100],
            "z1(S0)": [0, 17, 33, 49, 65, 80], "x1(S0)": [0, 0, 0, 100, 100, 100],
            "S(k-1)": [0, 50, 100, 150, 200, 250],
        }
        for name, row in expected.items():
            with self.subTest(name):
                self.assertEqual(t[name], [row])
        self.assertEqual(t["f3(x3)+z4(S3)"][5], [63, 61, 70, 71, 60, 60])
        self.assertEqual(t["f2(x2)+z3(S2)"][5], [71, 76, 78, 71, 62, 54])
        self.assertEqual(t["f1(x1)+z2(S1)"][5], [78, 79, 80, 72, 63, 52])
        # Each best value is the best of all ways to share that level.
        for a in LEVELS:
            self.assertEqual(t["z3(S2)"][0][a], best([2, 3], a))
            self.assertEqual(t["z2(S1)"][0][a], best([1, 2, 3], a))
            self.assertEqual(t["z1(S0)"][0][a], best([0, 1, 2, 3], a))

    def test_every_cell_of_the_square_tables(self):
        stage = {  # gain of the stage's recipient at j plus the best of the rest
            "f3(x3)+z4(S3)": lambda a, j: GAIN[2][j] + GAIN[3][a - j],
            "f2(x2)+z3(S2)": lambda a, j: GAIN[1][j] + best([2, 3], a - j),
            "f1(x1)+z2(S1)": lambda a, j: GAIN[0][j] + best([1, 2, 3], a - j),
            "X(k)": lambda a, j: 50 * j,
            "S(k)": lambda a, j: 50 * (a - j),
        }
        for name, cell in stage.items():
            expected = [[cell(a, j) if j <= a else 0 for j in LEVELS] for a in LEVELS]
            with self.subTest(name):
                self.assertEqual(self.tables[name], expected)

    def test_plan_is_the_only_best_division(self):
        self.assertEqual(self.plan, [100, 0, 50, 100])
        self.assertEqual(self.maximum, 80)
        best_splits = [s for s in itertools.product(LEVELS, repeat=4)
                       if sum(s) == 5 and sum(GAIN[r][n] for r, n in enumerate(s)) == 80]
        self.assertEqual([[50 * n for n in s] for s in best_splits], [self.plan])

    def test_arguments_are_ignored(self):
        self.assertEqual(run_plain("-x", "tables.txt"), (0, self.out))

    def test_end_of_input_at_the_key_wait(self):
        status, out = run_plain(stdin="")
        self.assertEqual(out, self.out)
        self.assertEqual(status, 0)


class DynplanScreenTest(unittest.TestCase):
    def test_last_lines_stay_in_view_while_waiting(self):
        _, out = run_plain()
        last = [expand_tabs(line).ljust(80) for line in out.split("\n")[-25:]]
        status, final = run_headless("")
        self.assertEqual(status, SCRIPT_USED_UP)
        self.assertEqual(final.lines, last)
        self.assertEqual(final.lines[-1].rstrip(), " " * 24 + "Maximum = 80")
        self.assertEqual(final.cursor, (37, 25))

    def test_key_ends_the_program_unechoed(self):
        _, waiting = run_headless("")
        for key in ["x", "Enter", "Space", "F1"]:
            with self.subTest(key=key):
                status, final = run_headless(key)
                self.assertEqual(status, 0)
                self.assertEqual(final.lines, waiting.lines)
                self.assertEqual(final.cursor, waiting.cursor)


if __name__ == "__main__":
    unittest.main()
