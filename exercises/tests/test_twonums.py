"""twonums: two prompts, two reads, no key wait."""

import unittest

from exercise_run import SCRIPT_USED_UP, headless, plain, shown

FIRST = "Input first number : "
SECOND = "Input second number : "


class TwonumsTest(unittest.TestCase):
    def test_entries_and_screen(self):
        cases = [
            # keys, first row, second row
            ('"3 4" Enter', FIRST + "3 4", SECOND),          # one line fills both
            ("3 Enter 4 Enter", FIRST + "3", SECOND + "4"),
            ("-32768 Enter 32767 Enter", FIRST + "-32768", SECOND + "32767"),
        ]
        for keys, first, second in cases:
            with self.subTest(keys=keys):
                s = headless("twonums", keys)
                self.assertEqual(s.status, 0, "ends by itself after the second number")
                self.assertEqual(shown(s), [first.rstrip(), second.rstrip()])

    def test_waits_for_second_number(self):
        s = headless("twonums", "3 Enter")
        self.assertEqual(s.status, SCRIPT_USED_UP)
        self.assertEqual(shown(s), [FIRST + "3", SECOND.rstrip()])
        self.assertEqual(s.dump().cursor, (len(SECOND) + 1, 2))

    def test_plain_prints_prompts_only(self):
        self.assertEqual(plain("twonums", "3 4\n"), (0, FIRST + SECOND))
        # Input that holds no number, or no input at all, still ends the program.
        self.assertEqual(plain("twonums", "abc\n"), (0, FIRST + SECOND))
        self.assertEqual(plain("twonums", ""), (0, FIRST + SECOND))


if __name__ == "__main__":
    unittest.main()
