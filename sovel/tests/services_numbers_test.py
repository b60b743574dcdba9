"""The tutor's number and text conversions, run through the services driver.

Fields are written with "·" for each blank."""

import os
import unittest

import pcrun
from services_common import drive

# (case line for the driver, what it writes). Kinds: D worker into a buffer,
# DG/F/LG/I/RK the forms into GLOBAL_CHAR_MASS, L long into a buffer; SZD,
# SZF, SZL, SZI, RK2 (SZ_RK) read a field; ZIFRA the parsed fields; CHECK
# Kontrol_Zifr; DOB Dob_do_N ("~" a newline).
CASES = [
    # number to text
    ("D|1234567.891|14|2|1", "[··1·234·567.89]"),
    ("D|-1234567.891|14|2|1", "[·-1·234·567.89]"),
    ("D|0|5|-1|0", "[····0]"),
    ("D|0|5|0|0", "[···0.]"),
    ("D|2.675|6|2|0", "[··2.67]"),
    ("D|99.995|7|2|0", "[·100.00]"),
    ("D|12.5|4|-1|0", "[··13]"),
    ("D|1000000000|12|-1|0", "[··1000000000]"),
    ("D|123456789012|16|-1|1", "[·123·456·789·012]"),
    ("D|1234|4|-1|1", "[1234]"),                        # no gap in the first position
    ("D|1000000007|13|-1|1", "[1·000·000·007]"),      # the low part padded to nine digits
    ("D|9007199254740991|16|-1|0", "[9007199254740991]"),
    # the rounding carries into the high part
    ("D|1999999999.5|11|-1|0", "[·2000000000]"),
    ("D|-2999999999.7|15|0|1", "[-3·000·000·000.]"),
    ("RK|12345|8|0", "[··123.45]"),
    ("RK|-123456789|14|1", "[·-1·234·567.89]"),
    ("LG|42|4|0", "[··42]"),
    ("L|-1234567|10|1", "[-1·234·567]"),
    ("I|-32768|7|0", "[·-32768]"),
    ("F|2.5|5|1|0", "[··2.5]"),
    # GLOBAL_CHAR_MASS holds 31 characters: wider fields are cut to that
    ("LG|7|31|0", "[" + "·" * 30 + "7]"),
    ("DG|7|31|1|0", "[" + "·" * 28 + "7.0]"),
    ("LG|7|40|0", "[" + "·" * 30 + "7]"),
    # text to number
    ("SZI|-7|2", "-7 END=1"),
    ("SZI|7-|2", "0 END=0"),
    ("SZI|·5|2", "5 END=1"),
    ("SZI|5·|2", "5 END=1"),
    ("SZI|05|2", "5 END=1"),
    ("SZI|+5|2", "5 END=1"),
    ("SZI|··|2", "0 END=1"),
    ("SZI|1·2|3", "12 END=1"),
    ("SZI|x1|2", "0 END=0"),
    ("SZI|123|2", "12 END=1"),                          # the width ends the field
    ("SZI|40000|5", "-25536 END=1"),                    # kept to 16 bits
    ("SZL|2147483647|10", "2147483647 END=1"),
    ("SZL|-2147483647|11", "-2147483647 END=1"),
    ("SZL|2147483648|10", "0 END=0"),                   # more than the 32-bit field: rejected
    ("SZL|99999999999|11", "0 END=0"),
    ("RK2|12.345|6", "1234 END=1"),
    ("RK2|-0.5|4", "-50 END=1"),
    ("RK2|21474836|8", "2147483600 END=1"),
    ("RK2|21474837|8", "0 END=0"),                      # beyond the 32-bit long: rejected
    ("RK2|-21474836.48|12", "-2147483648 END=1"),
    ("RK2|0.99999999|10", "99 END=1"),                  # eight fraction digits
    ("RK2|1.999999999|11", "199 END=1"),                # nine
    ("RK2|1.9999999999|12", "199 END=1"),               # ten: the tenth is dropped
    ("SZD|.-5|3", "-0.25 END=1"),
    ("SZD|3.25|4", "3.25 END=1"),
    ("SZD|-·1.5|5", "-1.5 END=1"),
    ("SZD|1.2.3|5", "0 END=0"),
    ("SZF|0.1|3", "0.1 END=1"),
    ("ZIFRA|3.25|4", "1 1 3 25 100"),
    ("ZIFRA|-12.0|5", "1 -1 12 0 10"),
    ("ZIFRA|1-|2", "0 1 0 0 1"),
    ("CHECK||5", "1"),
    ("CHECK|+-1|3", "0"),
    ("CHECK|-1.|3", "1"),
    ("CHECK|1e5|3", "0"),
    # text services
    ("DOB|ab~|6", "[ab···]"),
    ("DOB|abcdefgh|6", "[abcde]"),
    ("DOB|abc|1", "[]"),
]


def field(text):
    return text.replace("·", " ")


def convert(lines, **options):
    cases = "".join(field(line) + "\n" for line in lines)
    return drive("convert", files={"cases.txt": cases.encode("cp866")}, **options)


class Conversions(unittest.TestCase, pcrun.ScreenAssertions):
    def test_table(self):
        result = convert([line for line, _ in CASES])
        self.assertStatus(result, 0)
        got = result.read_file("out.txt").splitlines()
        self.assertEqual(len(got), len(CASES), result.context())
        for (line, want), have in zip(CASES, got):
            with self.subTest(case=line):
                self.assertEqual(have, field(want))


class TooNarrow(unittest.TestCase, pcrun.ScreenAssertions):
    """A number that does not fit its field: the message, then the cut field
    or the end of the program."""

    MESSAGE = "        Разрядности строки недостаточно для размешения числа"

    def narrow(self, line, keys):
        result = convert(["D|5|3|-1|0", line, "D|6|3|-1|0"], keys=f"snap:message {keys}")
        message = result.dump("message")
        self.assertRow(message, 8, self.MESSAGE)
        return result, message

    def test_cut_fields_and_what_did_not_fit(self):
        for line, shown, cut in (
                ("D|-5|1|-1|0", "{-} 5", "[5]"),                      # no place for the sign
                ("D|123456|3|-1|0", "{123} 456", "[456]"),
                ("D|1234567890123|5|-1|0", "{12345678} 90123", "[90123]"),   # the high part too
                ("D|12.5|4|4|0", "{12}     ", "[····]"),               # the point outside the field
                ("D|12.5|3|3|0", "{12}    ", "[···]"),
                ("D|7|0|-1|0", "{7} ", "[]"),                           # a width of 0
                ("L|7|0|0", "{7} ", "[]"),
                ("L|-7|-3|0", "{-7} ", "[]"),                          # below 0: as 0
                ("LG|123|1|0", "{12} 3", "[3]"),
        ):
            with self.subTest(line=line):
                result, message = self.narrow(line, "x")
                self.assertRow(message, 10, "                        " + field(shown))
                self.assertIn("Для выхода из программы нажать - Q", message.row(14))
                self.assertStatus(result, 0)
                self.assertEqual(result.read_file("out.txt").splitlines(), ["[  5]", field(cut), "[  6]"])

    def test_the_screen_under_the_message_comes_back(self):
        result, _ = self.narrow("D|123|2|-1|0", "x")
        screen = result.dump()
        self.assertTrue(all(screen.blank(row) for row in range(1, 26)), str(screen))

    def test_q_ends_the_program_with_8(self):
        for key in ("Q", "q", "Й", "й"):
            with self.subTest(key=key):
                result, _ = self.narrow("D|123|2|-1|0", key)
                self.assertStatus(result, 8)
                self.assertEqual(result.read_file("out.txt").splitlines(), ["[  5]"])


class TooLarge(unittest.TestCase, pcrun.ScreenAssertions):
    def test_above_2_to_the_53_minus_1_ends_with_6_after_melody_1(self):
        result = convert(["D|9007199254740992|20|-1|0", "D|1|3|-1|0"], keys="snap:message x", sound_log=True)
        self.assertStatus(result, 6)
        message = result.dump("message")
        self.assertIn("Модуль числа, переводимого к виду текстовой строки, превышает значение", message.row(12))
        self.assertIn("9 007 199 254 740 991.", message.row(14))
        self.assertIn("поэтому вычисления прерываются !!!", message.row(16))
        self.assertEqual(result.pitches(), [678, 639, 678, 718, 678])
        self.assertFalse(os.path.exists(os.path.join(result.cwd, "out.txt")) and result.read_file("out.txt"))


class HexDigit(unittest.TestCase, pcrun.ScreenAssertions):
    def test_digits_and_a_character_that_is_none(self):
        result = drive("hex", "09AFg", keys="snap:message x")
        self.assertEqual(result.read_file("out.txt").splitlines(), ["0=0", "9=9", "A=10", "F=15", "g=0"])
        message = result.dump("message")
        self.assertText(message, 11, 11, "Символ 'g' не является 16-ричным кодом !!!")
        self.assertText(message, 11, 13, "В качестве возвращаемого значения будет выдан - 0 !")
        self.assertTrue(all(result.dump().blank(row) for row in range(1, 26)))


if __name__ == "__main__":
    unittest.main()
