"""numarr: number echo, array input, listing and table."""

import unittest

from exercise_run import SCRIPT_USED_UP, headless, plain, shown

HEADING = "\nВаши введенные числа"
ASK_INTS = "\nВведите два целых числа\n"
ASK_FLOATS = "\nВведите три числа с плав. точкой\n"
ASK_SIZE = "\nВведите два целых числа-размерность массива\n"
PRESETS = ("3", "2", "123.345", "654.89", "34.765")


def echo(*values):
    return HEADING + "".join("\n" + v for v in values)


def array_output(rows):
    """Prompts, listing and table that a fully read array gives."""
    prompts = "".join(f"\nвведите элемент массива mas[{i + 1}][{j + 1}]"
                      for i, row in enumerate(rows) for j in range(len(row)))
    listing = "".join(f"\n mas[{i + 1}][{j + 1}] = {v}"
                      for i, row in enumerate(rows) for j, v in enumerate(row))
    table = "".join("\n" + "".join(f"\t {v}" for v in row) for row in rows)
    return prompts + listing + "\nYou massive!" + table


def run_plain(stdin):
    # The key that ends the program follows the lines.
    return plain("numarr", stdin + "k")[1]


class NumarrPlainTest(unittest.TestCase):
    def test_whole_output(self):
        out = run_plain("7 8\n1e3 0.1 2.5\n2 3\n1 2 3 4 5 6\n")
        self.assertEqual(
            out,
            echo(*PRESETS) + ASK_INTS + ASK_FLOATS + echo("7", "8", "1000", "0.1", "2.5")
            + ASK_SIZE + array_output([[1, 2, 3], [4, 5, 6]]))

    def test_float_echo_uses_six_significant_digits(self):
        cases = [("1e3 0.1 -2.5e-3", ("1000", "0.1", "-0.0025")),
                 ("123456789 1e-5 7", ("1.23457e+08", "1e-05", "7"))]
        for typed, shown in cases:
            with self.subTest(typed=typed):
                out = run_plain(f"1 2\n{typed}\n0 0\n")
                self.assertIn(ASK_FLOATS + echo("1", "2", *shown) + ASK_SIZE, out)

    def test_failed_reads_keep_earlier_values(self):
        # "x" is never taken, so every later read fails too: the presets stay,
        # the array keeps its 3 x 2 size and its cleared elements.
        out = run_plain("x\n5 5\n1.5 2 3\n2 2\n")
        self.assertEqual(
            out,
            echo(*PRESETS) + ASK_INTS + ASK_FLOATS + echo(*PRESETS) + ASK_SIZE
            + array_output([[0, 0], [0, 0], [0, 0]]))
        # A failure part-way: the second integer and what follows keep theirs.
        out = run_plain("9 y\n")
        self.assertIn(ASK_FLOATS + echo("9", "2", *PRESETS[2:]) + ASK_SIZE, out)

    def test_dimensions_without_elements(self):
        for size, tail in [("0 3", "\nYou massive!"), ("-1 5", "\nYou massive!"),
                           ("-4 -4", "\nYou massive!"), ("2 0", "\nYou massive!\n\n"),
                           ("3 -2", "\nYou massive!\n\n\n")]:
            with self.subTest(size=size):
                out = run_plain(f"1 1\n1 1 1\n{size}\n")
                self.assertTrue(out.endswith(ASK_SIZE + tail), repr(out[-80:]))

    def test_dimensions_beyond_the_array_are_cut_to_ten_and_named_as_cut(self):
        note = "\nМассив не больше 10 x 10: "
        cases = [("12 11", "размерность 10 x 10", 10, 10), ("10 32767", "столбцов 10", 10, 10),
                 ("11 10", "строк 10", 10, 10), ("12 2", "строк 10", 10, 2), ("3 40", "столбцов 10", 3, 10),
                 # A size of 0 or less is not cut but gives no elements: it is not named.
                 ("-5 12", "столбцов 10", 0, 0), ("12 -3", "строк 10", 10, 0)]
        for size, named, rows, columns in cases:
            with self.subTest(size=size):
                array = [[10 * i + j for j in range(columns)] for i in range(rows)]
                elements = " ".join(str(v) for row in array for v in row)
                out = run_plain(f"1 1\n1 1 1\n{size}\n{elements}\n")
                self.assertTrue(out.endswith(ASK_SIZE + note + named + array_output(array)), repr(out[-200:]))


class NumarrScreenTest(unittest.TestCase):
    def test_two_integers_on_one_line(self):
        s = headless("numarr", '"7 8" Enter')
        self.assertEqual(s.status, SCRIPT_USED_UP)
        self.assertEqual(shown(s)[-4:], ["Введите два целых числа", "7 8", "",
                                          "Введите три числа с плав. точкой"])
        self.assertEqual(s.dump().cursor, (1, len(shown(s)) + 1))

    def test_element_prompts_take_the_entry_on_their_line(self):
        s = headless("numarr", '"7 8" Enter "1 2 3" Enter "1 2" Enter 5')
        self.assertEqual(shown(s)[-1], "введите элемент массива mas[1][1]5")

    def test_table_on_screen_and_final_key(self):
        keys = '"7 8" Enter "1e3 0.1 2.5" Enter "2 3" Enter "1 2 3 4 5 6" Enter'
        waiting = headless("numarr", keys)
        self.assertEqual(waiting.status, SCRIPT_USED_UP)
        table = ["         1       2       3", "         4       5       6"]
        self.assertEqual(shown(waiting)[-9:],
                         [f" mas[{i}][{j}] = {3 * (i - 1) + j}"
                          for i in (1, 2) for j in (1, 2, 3)]
                         + ["You massive!"] + table)
        self.assertEqual(waiting.dump().cursor, (len(table[1]) + 1, 25))

        ended = headless("numarr", keys + " x")
        self.assertNotEqual(ended.status, SCRIPT_USED_UP)
        self.assertEqual(ended.dump().lines, waiting.dump().lines, "the final key is not echoed")


if __name__ == "__main__":
    unittest.main()
