"""Shared helpers of the extremap scenario tests: runs under the headless
presenter, texts checked by pixel with the 8 x 8 font, regions compared."""

import unittest

import pcrun

FONT = pcrun.load_psf("866_8x8.psf")

BLACK = 2          # colour 2, reprogrammed to show black
YELLOW = 14
CYAN = 11
WHITE = 15
BLUE = 1
DARK = 8           # colour 24 draws as 8
RED = 4

PLOT = (25, 236, 255, 441)          # the picture's pixels
PLOT_INSIDE = (25, 235, 264, 449)   # everything the empty frame clears
START_PIXEL = (225, 373)            # (11, 5) on the initial grid
END_PIXEL = (147, 345)              # (0.9505, 0.9500)

# Caption positions of the buttons: raised at (x + 5, 8), pressed at (x + 7, 10).
BUTTONS = [(3, "F1 Функция", "F1 Funkziy"), (96, "Параметры", "Parametri"),
           (181, "F5 линии", "F5 Linii"), (258, "F6 траектория", "F6 traektoriy"),
           (375, "F7 Таблица", "F7 Tabliza"), (467, "F8 запись", "F8 Zapis"),
           (551, "F10 Exit", "F10 Exit")]
BUTTON_RIGHT = [92, 177, 254, 371, 463, 547, 635]

LABELS = ["F=x1^2-2*x1+16*x2^2-32*x2+18", "F=2*x1^2-6*x1+7*x2^2-4*x2+10",
          "F=24*x1+x2^2-3*x2+2*x1^2", "F=0.1*(x1+x2-x1^2-x2^2)+20"]

# Panel value cells: (y of the cell, entry order of F2 or F3).
E_Y, ALFA_Y, H_Y = 43, 55, 67
START_FIELDS_Y = [79, 91, 103, 115, 127, 138]
VALUE_X = 525

# Key sequences.
PARAMETERS = "Right Enter"                      # menu item 2 from start-up
SURFACE_STEP = PARAMETERS + " Down Down Down Enter"


def run(keys, **kwargs):
    return pcrun.run("extremap", keys=keys, **kwargs)


def region(image, box):
    left, top, right, bottom = box
    return [tuple(image.rows[y][left:right + 1]) for y in range(top, bottom + 1)]


def differing(a, b, box=(0, 0, 639, 479)):
    """The pixels (x, y) of box where two images differ."""
    left, top, right, bottom = box
    return {(x, y) for y in range(top, bottom + 1) for x in range(left, right + 1)
            if a.rows[y][x] != b.rows[y][x]}


def f2_keys(*values):
    """F2 with one typed value per field; None is Enter alone."""
    return "F2 " + " ".join(f'"{v}" Enter' if v is not None else "Enter" for v in values)


def f3_keys(e=None, alfa=None, h=None):
    return "F3 " + " ".join(f'"{v}" Enter' if v is not None else "Enter" for v in (e, alfa, h))


class ExtremapCase(unittest.TestCase, pcrun.ScreenAssertions):
    def assertTextAt(self, image, x, y, text, colour, background=None):
        problem = image.text_difference(x, y, text, colour, FONT, background)
        self.assertIsNone(problem, problem)

    def assertNoText(self, image, x, y, text, colour):
        self.assertIsNotNone(image.text_difference(x, y, text, colour, FONT),
                             f"{text!r} in colour {colour} at ({x},{y})")

    def assertCell(self, image, y, text, x=VALUE_X):
        """A panel value cell shows exactly `text` in yellow on black."""
        self.assertTextAt(image, x, y, text, YELLOW, BLACK)
        self.assertAllColour(image, (x + 8 * len(text), y, x + 89, y + 7), BLACK)

    def assertAllColour(self, image, box, colour):
        left, top, right, bottom = box
        wrong = [(x, y, image.rows[y][x]) for y in range(top, bottom + 1)
                 for x in range(left, right + 1) if image.rows[y][x] != colour]
        self.assertFalse(wrong, f"{len(wrong)} pixels of {box} are not colour {colour}: {wrong[:8]}")

    def assertSameRegion(self, a, b, box, what=""):
        diff = sorted(differing(a, b, box))
        self.assertFalse(diff, f"{what}: {len(diff)} pixels differ in {box}, first {diff[:8]}")

    def assertSameScreen(self, a, b, what=""):
        self.assertEqual(a.palette, b.palette, what)
        self.assertSameRegion(a, b, (0, 0, 639, 479), what)
