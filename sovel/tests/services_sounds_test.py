"""The tutor's signals, melodies, warning sweep and DELAY unit, read from the
tone log of the services driver."""

import unittest

from services_common import PatternAssertions, drive, output
from tutor_signal import signal_log


def notes(played, start=0):
    """The tone log of melody notes (hertz, ms): each after 10 ms of silence."""
    tones, at = [], start
    for hz, length in played:
        at += 10
        tones += [(at, hz), (at + length, 0)]
        at += length
    return tones


MELODY_1 = [(678, 300), (639, 150), (678, 150), (718, 250), (678, 200)]


class Signals(unittest.TestCase, PatternAssertions):
    def test_generic_signal(self):
        for args, tempo, times in (((3, 2, 0), 2, 3), ((0, 0, 0), 16, 8), ((9, 17, 10), 16, 8),
                                   ((1, 1, -1), 1, 1)):
            with self.subTest(args=args):
                self.assertEqual(drive("sig", *args, sound_log=True).tones(), signal_log(tempo, times))

    def test_melodies(self):
        for args, played in (((0, 0, 1), MELODY_1), ((5, 5, 4), [(718, 150), (678, 150), (639, 150), (604, 150), (570, 150)]),
                             ((0, 0, 3), [(479, 250), (452, 200), (427, 300)])):
            with self.subTest(args=args):
                self.assertEqual(drive("sig", *args, sound_log=True).tones(), notes(played))

    def test_melody_texts(self):
        for text, played in (
                (("f~5d",), [(678, 300)]),                    # the last note without "~" is not played
                (("f~5d~",), [(678, 300), (639, 50)]),        # "~" last: the note is one note long
                (("f~xd~0",), [(678, 50), (639, 50)]),        # no digit after "~": one note long
                (("f~5d~2x", 5), [(678, 300), (639, 150)]),   # a length digit just past l counts
                (("f~5d~2x", 2), [(678, 300)]),
                (("f~5d~2", 99), [(678, 300), (639, 150)]),   # l past the terminator: the text ends it
                (("a",), []),
                (("",), []),
        ):
            with self.subTest(text=text):
                self.assertEqual(drive("mus", *text, sound_log=True).tones(), notes(played))

    def test_melody_in_mode_2_writes_the_code_lines(self):
        result = drive("keys-then-melody", keys="Shift+F12 2 Enter", sound_log=True)
        self.assertIn("ВВедено - [f]      Управляющая -2-]     Код= 102", result.dump().row(1))


class Sweep(unittest.TestCase, PatternAssertions):
    def test_a_waiting_key_stops_it_silent_and_stays_for_the_caller(self):
        result = drive("pik", 10, 1, "key", keys="x", sound_log=True)
        self.assertEqual(result.tones(), [])
        self.assertEqual(output(result), ["key=120"])

    def test_the_whole_sweep_plays_when_no_key_comes(self):
        result = drive("pik", 10, 1, "no", keys="wait:100000 x", sound_log=True)
        sweep, at = [], 0
        for hz in (800, 600, 400, 200, 200, 400, 600, 800, 1000):
            sweep += [(at, hz), (at + hz // 5, 0)]
            at += hz // 5
        self.assertEqual(result.tones(), sweep)
        self.assertEqual(output(result), ["key=120"])

    def test_a_key_during_a_tone_ends_the_sweep_there(self):
        result = drive("pik", 10, 1, "no", keys="wait:300 x", sound_log=True)
        self.assertEqual(result.tones(), [(0, 800), (160, 0), (160, 600), (280, 0), (280, 400), (300, 0)])
        self.assertEqual(output(result), ["key=120"])


class DelayUnit(unittest.TestCase):
    def test_one_unit_is_a_millisecond_of_the_platforms_clock(self):
        for units, at in ((300, 300), (4300, 4300), (0, 0), (-5, 0)):
            with self.subTest(units=units):
                self.assertEqual(drive("delay", units, sound_log=True).tones(), [(at, 1000), (at, 0)])


if __name__ == "__main__":
    unittest.main()
