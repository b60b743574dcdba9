"""resline: the graph of Uupr(Upz), and its failure without a graphics screen."""

import re
import unittest

import pcrun
from resline_common import ReslineTestCase, choose

WHITE, RED, BLACK = 15, 4, 0
AXES = [((40, 440), (40, 40)), ((40, 440), (600, 440))]
BARB_ENDS = [(20, 57), (57, 57), (585, 425), (585, 455)]
CURVE_BOX = (0, 0, 639, 439)   # above the horizontal axis: the red text is below it


class Graph(ReslineTestCase):
    @classmethod
    def setUpClass(cls):
        cls.result = pcrun.run("resline", keys=choose(2))
        cls.image = cls.result.png()
        cls.font = pcrun.load_psf("866_8x8.psf")

    def test_is_the_graphics_screen(self):
        self.assertStatus(self.result, 124)
        self.assertEqual(self.result.dump().mode, "graphics")
        self.assertEqual((self.image.width, self.image.height), (640, 480))

    def test_axes_and_arrowheads(self):
        for (x1, y1), (x2, y2) in AXES:
            for x in range(min(x1, x2), max(x1, x2) + 1):
                for y in range(min(y1, y2), max(y1, y2) + 1):
                    # The curve starts on the vertical axis and covers it there.
                    self.assertIn(self.image.pixel(x, y), (WHITE, RED), f"axis pixel ({x},{y})")
        self.assertEqual(self.image.pixel(40, 40), WHITE)
        self.assertEqual(self.image.pixel(600, 440), WHITE)
        for x, y in BARB_ENDS:
            self.assertEqual(self.image.pixel(x, y), WHITE, f"arrowhead end ({x},{y})")
        self.assertEqual(self.image.pixel(19, 57), BLACK)   # the left barb stops at x = 20
        self.assertEqual(self.image.pixel(58, 57), BLACK)

    def test_curve_ends(self):
        for point in ((40, 340), (61, 337), (460, 147), (481, 77)):
            self.assertEqual(self.image.pixel(*point), RED, f"curve point {point}")
        red = self.image.points(RED, CURVE_BOX)
        xs = {x for x, _ in red}
        self.assertEqual((min(xs), max(xs)), (40, 481))
        self.assertEqual(set(range(40, 482)) - xs, set(), "columns the curve skips")
        self.assertEqual(min(y for _, y in red), 77)
        self.assertEqual(max(y for _, y in red), 340)

    def test_value_labels(self):
        # Nothing else is drawn around them: every pixel of the two labels counts.
        for text, x, y in (("2.5", 44, 350), ("7.92", 44, 87)):
            with self.subTest(text):
                self.assertIsNone(self.image.text_difference(x, y, text, WHITE, self.font, background=BLACK))
                self.assertEqual(self.image.points(WHITE, (x, y - 9, x + 40, y - 1)), [], "label drawn too low")
                self.assertEqual(self.image.points(WHITE, (x, y + 8, x + 40, y + 16)), [], "label drawn too high")

    def test_other_texts(self):
        # The arrowhead crosses "Uupr,B": only the set bits of the glyphs are compared.
        for text, x, y, colour in (("Uupr,B", 44, 40, WHITE), ("Press ENTER to go to Menu", 100, 460, RED),
                                   ("Upz,B", 590, 460, WHITE), ("3.4", 40, 450, WHITE), ("4.83", 474, 450, WHITE)):
            with self.subTest(text):
                self.assertIsNone(self.image.text_difference(x, y, text, colour, self.font))

    def test_any_key_closes_it_to_the_menu(self):
        result = self.run_resline(f"{choose(2)} k")
        self.assertStatus(result, 124)
        screen = result.dump()
        self.assertEqual(screen.mode, "text")
        self.assertMenu(screen)


class GraphicsFailure(ReslineTestCase):
    def test_plain_presenter_has_no_graphics_screen(self):
        result = self.run_resline(env={"PC_BACKEND": "plain"}, stdin="x2\n")
        self.assertStatus(result, 255)
        lines = (result.stdout + result.stderr).splitlines()
        said = [line for line in lines if re.search(r"graphics.*not initiali[sz]ed", line, re.IGNORECASE)]
        self.assertEqual(len(said), 1, result.context())
        # The graph's title was written before the graphics screen was asked for.
        self.assertIn("         Uupr = f(Upz)", lines, result.context())


if __name__ == "__main__":
    unittest.main()
