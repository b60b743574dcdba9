"""poscols: size prompts, matrix input and print, column selection."""

import struct
import unittest

from exercise_run import SCRIPT_USED_UP, headless, plain, shown

ASK_ROWS = "\nInput size 0<L<=15 of your matrix: "
ASK_COLS = "\nInput size 0<C<=10 of your matrix: "
ALL_NEGATIVE = "\nВсе элементы матрицы отрицательны"
NONE_FOUND = "\nИскомых столбцов не обнаружено. Размерность вектора d = 0"
PRESS_KEY = "\nPress any key to exit"


def count_line(n):
    return f"\nОбщее кол-во полож. элементов в исходной матрице: {n}"


def vector_line(columns):
    return f"\nВектор d[{len(columns)}] = " + "".join(f"    {c}" for c in columns)


def as_float(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def matrix_part(rows):
    """From the matrix heading to the printed matrix."""
    n, m = len(rows), len(rows[0])
    prompts = "".join(f"Input a[{i + 1}][{j + 1}]" for i in range(n) for j in range(m))
    printed = "".join("\n\t" + "".join("%10g" % as_float(v) for v in row) for row in rows)
    return f"Input you matrix[{n}][{m}]:\n" + prompts + "You matrix :\n" + printed


def run_plain(rows):
    typed = f"{len(rows)}\n{len(rows[0])}\n" + "\n".join(
        " ".join(repr(v) for v in row) for row in rows) + "\n"
    return plain("poscols", typed + "k")


class PoscolsReportTest(unittest.TestCase):
    def test_reports(self):
        wide = [[1.0] * 10 for _ in range(15)]
        wide[14][9] = -1.0
        cases = [
            # matrix, count report, vector report
            ([[1, -2, 3], [4, 5, 0]], count_line(5), vector_line([1, 3])),
            ([[-1, -2], [-3, -0.5]], ALL_NEGATIVE, NONE_FOUND),
            ([[-1, 2, 3], [4, -5, -6]], count_line(3), NONE_FOUND),
            ([[0]], count_line(1), vector_line([1])),
            ([[-0.0, -1e-30, 2.5]], count_line(2), vector_line([1, 3])),
            ([[7], [-7], [7]], count_line(2), NONE_FOUND),
            (wide, count_line(149), vector_line(range(1, 10))),
        ]
        for rows, count, vector in cases:
            with self.subTest(rows=rows if len(rows) < 5 else "15 x 10"):
                status, out = run_plain(rows)
                self.assertEqual(status, 0)
                self.assertEqual(out, ASK_ROWS + ASK_COLS + matrix_part(rows)
                                 + count + vector + PRESS_KEY)

    def test_matrix_print_format(self):
        rows = [[1234567, 0.1, -0.0025], [1e-5, 100000, -1e10]]
        _, out = run_plain(rows)
        self.assertIn("You matrix :\n"
                      "\n\t1.23457e+06       0.1   -0.0025"
                      "\n\t     1e-05    100000    -1e+10", out)

    def test_bad_elements_read_as_zero(self):
        # "x" stops every later element read; the cleared elements count as 0.
        status, out = plain("poscols", "2\n2\n-1 x 5\n")
        self.assertEqual(status, 0)
        self.assertIn("\n\t        -1         0\n\t         0         0", out)
        self.assertTrue(out.endswith(count_line(3) + vector_line([2]) + PRESS_KEY))


class PoscolsSizeTest(unittest.TestCase):
    def test_size_out_of_range_asks_again_on_a_cleared_screen(self):
        # The prompt row, and the cursor after it: nothing else is left.
        cases = [(f"{bad} Enter", ASK_ROWS) for bad in ["16", "0", "-3", "abc", "x7", "-"]]
        cases += [(f"15 Enter {bad} Enter", ASK_COLS) for bad in ["11", "0", "-1", "ten", "32767"]]
        # 1 row is taken from "1.5x"; the rest of the line fails as a column count.
        cases.append(("1.5x Enter", ASK_COLS))
        for keys, prompt in cases:
            with self.subTest(keys=keys):
                s = headless("poscols", keys)
                self.assertEqual(s.status, SCRIPT_USED_UP)
                self.assertEqual(shown(s), ["", prompt.strip("\n").rstrip()])
                self.assertEqual(s.dump().cursor, (len(prompt), 2))

    def test_limits_are_accepted(self):
        s = headless("poscols", "16 Enter 15 Enter 11 Enter 10 Enter")
        self.assertEqual(shown(s), ["Input you matrix[15][10]:", "Input a[1][1]"])
        s = headless("poscols", '"abc def" Enter 1 Enter 1 Enter')
        self.assertEqual(shown(s), ["Input you matrix[1][1]:", "Input a[1][1]"])

    def test_input_ending_at_a_size_prompt_ends_the_program(self):
        for typed in ["", "abc\n", "20\n", "3\nxyz"]:
            with self.subTest(typed=typed):
                status, out = plain("poscols", typed)
                self.assertEqual(status, 0)
                self.assertNotIn("Input you matrix", out)


class PoscolsScreenTest(unittest.TestCase):
    KEYS = "2 Enter 3 Enter 1 Enter -2 Enter 3 Enter \"4 5 0\" Enter"

    def test_screen_and_final_key(self):
        waiting = headless("poscols", self.KEYS)
        self.assertEqual(waiting.status, SCRIPT_USED_UP)
        self.assertEqual(shown(waiting), [
            "Input you matrix[2][3]:",
            "Input a[1][1]1",
            "Input a[1][2]-2",
            "Input a[1][3]3",
            "Input a[2][1]4 5 0",
            "Input a[2][2]Input a[2][3]You matrix :",
            "",
            "                 1        -2         3",
            "                 4         5         0",
            "Общее кол-во полож. элементов в исходной матрице: 5",
            "Вектор d[2] =     1    3",
            "Press any key to exit",
        ])
        ended = headless("poscols", self.KEYS + " Space")
        self.assertEqual(ended.status, 0)
        self.assertEqual(ended.dump().lines, waiting.dump().lines)


if __name__ == "__main__":
    unittest.main()
