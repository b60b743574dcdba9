"""The song player, run through the driver under the headless presenter and
heard through its tone log."""

import unittest

import pcrun
from tables_fixture import drive

YA = "0xef"   # "я" in code page 866
C7 = int(5 * 2 ** (85 / 12))   # note number 85: "д" of octave 7, 677 Hz


def note(name, length=" ", dot=" ", octave=" "):
    """A note line: "-", the note at 3, the length at 7, a dot at 8, the octave at 12."""
    return f"- {name}   {length}{dot}   {octave}".rstrip() + "\n"


def song_file(*lines):
    return "".join(lines).encode("cp866")


# The notes wait for a key or their time: a script that holds no key but a
# long wait lets a song play to its end.
NO_KEY = "wait:100000"


def play(data, key="A"):
    return drive("song", "songs.txt", key, keys=NO_KEY, files={"songs.txt": data}, sound_log=True)


class Songs(unittest.TestCase, pcrun.ScreenAssertions):
    def test_tempo_five_gives_whole_quarter_and_dotted_quarter(self):
        data = song_file("Другая песня\n", "B\n", "1\n", note("д", "ц", octave="5"), "*\n",
                         "A  песня\n", "5 темп\n",
                         note("л", "ц", octave="6"), note("л", "ч"), note("л", "ч", "."),
                         "комментарий\n", note("*", "ш"), note("д", "в", octave="7"), note("x", "ц"),
                         note("д"), "&\n", note("м", "ц"))
        result = play(data)
        self.assertStatus(result, 0)
        # A rest of a sixteenth (122 ms) before the eighth of octave 7; the
        # line with an unknown note is passed over, the last note keeps the
        # eighth and the octave; nothing after "&" plays.
        self.assertEqual(result.notes(), [
            (0, 570, 1952), (1952, 570, 488), (2440, 570, 732),
            (3172 + 122, C7, 244), (3172 + 122 + 244, C7, 244)])

    def test_first_note_without_length_and_octave_is_a_quarter_of_octave_6(self):
        result = play(song_file("A\n", "5\n", note("л"), "&\n"))
        self.assertEqual(result.notes(), [(0, 570, 488)])

    def test_song_without_its_end_ends_at_the_end_of_the_file(self):
        result = play(song_file("A\n", "0\n", note("л", "ц", octave="6"), note("и", "п")))
        self.assertStatus(result, 0)
        self.assertEqual(result.notes(), [(0, 570, 32), (32, int(5 * 2 ** (84 / 12)), 16)])

    def assert_sweep(self, result, sweep):
        """The whole warning sweep was heard, and no file message was shown."""
        heard = [(hz, ms) for _, hz, ms in result.notes()]
        self.assertEqual(heard, sweep)
        self.assertStatus(result, 0)
        self.assertNotIn("Не могу открыть", result.dump())

    def test_song_not_in_the_file(self):
        # Pik(10, 4): 800 .. 200 Hz, a silent step, 200 .. 1000 Hz, four times.
        sweep = [(abs(5 - i) * 200, abs(5 - i) * 40) for i in range(1, 11) if i != 5] * 4
        for name, data in [("an & first", song_file("B\n", "1\n", "&\n", "A\n", "1\n", note("л"))),
                           ("no & at all", song_file("B\n", "1\n", note("л")))]:
            with self.subTest(name):
                self.assert_sweep(play(data), sweep)

    def test_key_ya_sweeps_and_opens_no_file(self):
        self.assert_sweep(drive("song", "no-such-songs.txt", YA, keys=NO_KEY, sound_log=True),
                          [(800, 160), (600, 120)] * 5)

    def test_key_ends_the_song_and_stays_for_the_caller(self):
        data = song_file("A\n", "5\n", note("л", "ч", octave="6"), note("с"), note("м"), "&\n")
        result = drive("song", "songs.txt", "A", "read", keys="wait:600 x", files={"songs.txt": data},
                       sound_log=True)
        self.assertStatus(result, 0)
        # The key comes during the second note: the song ends there.
        self.assertEqual(result.notes(), [(0, 570, 488), (488, int(5 * 2 ** (80 / 12)), 112)])
        self.assertEqual(result.read_file("result.txt"), str(ord("x")))

    def test_missing_song_file_ends_the_program_after_the_message(self):
        result = drive("song", "no-such-songs.txt", "A", keys="snap:message Enter")
        self.assertStatus(result, 0)
        self.assertText(result.dump("message"), 23, 11, "Не могу открыть файл  \"no-such-songs.txt\" ")


if __name__ == "__main__":
    unittest.main()
