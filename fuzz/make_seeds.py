#!/usr/bin/env python3
"""Writes the seed inputs of every fuzz target into fuzz/corpus/NAME/, from
the installed course (code page 866, build/sovel-course after a build), the
formats' corner cases and the sequences of the terminals the decoder knows.
Run once to start a corpus; fuzz/run keeps it minimised after that.

    fuzz/make_seeds.py [COURSE_DIR]"""

import hashlib
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
COURSE = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build", "sovel-course")
SEP = b"\x1a"


def course(name):
    with open(os.path.join(COURSE, name), "rb") as f:
        return f.read()


def cp(text):
    return text.encode("cp866")


def save(target, *inputs):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    for data in inputs:
        name = "seed-" + hashlib.sha1(data).hexdigest()[:12]
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


def table(label, body, x=1, y=1, clear=False, end="Конец_таблицы  цвета: 15   3   1   1   0   3"):
    head = list(label.ljust(8, "_")[:8].ljust(64))
    head[29:31] = f"{x:2d}"
    head[37:39] = f"{y:2d}"
    if clear:
        head[63] = "Y"
    return cp("".join(head).rstrip() + "\n" + "".join(line + "\n" for line in body) + end + "\n\n")


def seeds():
    data = course("Sovel.txt")
    small = cp("текст\n") + table("Автор___", ["╔══╗", "║ы ║", "╚══╝"], 30, 12, True) + cp("Файл_закончен\n")
    unended = cp("текст\n") + table("Автор___", ["a", "b"], 79, 25, end="Файл_закончен")
    wide = table("Автор___", ["x" * 78] * 30, 2, 2)
    for body, label in ((data, 0), (small, 0), (unended, 0), (wide, 0), (data, 17), (data, 3)):
        for op in range(5):
            save("tables", bytes([op, 0, label, 1, 13]) + body[:4000])
    save("tables", bytes([0, 5, 0x80]) + cp("Автор___") + bytes([0]) + small)

    save("param_file", course("Sovel_ns.txt"),
         cp(" " * 32 + "║" + "x" * 120 + "\n"),
         cp(" " * 32 + "║\n" + " " * 32 + "║   \n"),
         cp("║" * 200 + "\n"))

    lessons = [course("uroki/" + n) for n in ("oglavl.txt", "urok1.txt", "urok2.txt", "opyt.txt")]
    program = course("progr/privet.c")
    header = course("progr/privet.h")
    keys = bytes([1, 1, 1, 4, 5, 0, 0, 4, 2, 3, 6, 5, 8, 9, 7, 10, 13, 4, 15])
    toc = cp("  \x1e  урок\n$\x1ea.txt\x1e\n  \x1da.c\x1d пример\n" + "строка\n" * 30 + "x" * 130 + "\n")
    lesson_a = cp("\x1e" + "../" * 5 + "etc/passwd\x1e\n\x1d../progr/a.c\x1d\n$\n$\x1d\n\x1eнезакрыта\n")
    for first in lessons + [toc]:
        save("reader", bytes([len(keys)]) + keys + first + SEP + lesson_a + SEP + program + SEP + header)

    for name in ("privet.c", "summa.c", "dnevnik.c", "obmen.c"):
        body = course("progr/" + name)
        includes = []
        for inc in ("privet.h", "dnevnik.h", "obmen.h", "konst.h", "vvod.h", "ramka.h"):
            includes += [inc.encode(), course("progr/" + inc)]
        save("tryout", SEP.join([b"a.c", body] + includes))
    many = b"".join(b'#include "f%d.hh"\n' % k for k in range(12)) + b'# include "x.y.z/../../q"\n#include "\xff"\r\n'
    save("tryout", SEP.join([b"a.c", many, b"f0.hh", b"int x;\n\xff\n"]),
         SEP.join([b"../Sovel.txt", b""]), SEP.join([b"a.c", b'#include ""\n#include "a.c"\n']))

    song = course("pesni.txt")
    for k in "ГПя&":
        save("song", cp(k) + bytes([0]) + song)
    save("song", cp("Г") + bytes([1, ord("x")]) + cp("Г\n9\n- и   т.   9\n- *   ц\n- д        0\n-\n*\n"))

    for text, width in (("12.5", 4), ("-3", 2), ("  +7.25  ", 9), ("1.2.3", 5), ("99999999999", 11),
                        ("-.5", 3), ("0.1234567890123", 15), ("", 0), ("5", -1), ("--1", 3)):
        save("numbers", bytes([width & 0xFF]) + text.encode())

    for value, width, decimals, grouping in ((1234.5, 10, 2, 1), (-1.0, 1, 0, 0), (9007199254740991.0, 25, -1, 1),
                                             (1e17, 20, 2, 0), (0.005, 3, 2, 0), (-123456789012.0, 12, -1, 1),
                                             (1999999999.5, 10, -1, 0), (float("nan"), 5, 1, 0)):
        save("number_text", struct.pack("<d", value) + bytes([width & 0xFF, decimals & 0xFF, grouping]) + b"xQ")

    esc = b"\x1b"
    sequences = [esc + b"[A", esc + b"OP", esc + b"[24;2~", esc + b"[1;3S", esc + esc + b"[14~", esc + b"[[A",
                 esc + b"[11^", esc + b"[25~", esc + b"Oj", esc + b"a", esc, b"\x7f", b"\0",
                 "Привет".encode(), b"\xd0", esc + b"[1;5D", esc + b"[200~x", esc + b"[?1;2c"]
    for seq in sequences:
        save("key_decoder", bytes([25, len(seq), 0]) + seq + bytes([1, 30]))
    save("key_decoder", bytes([0]) + b"".join(bytes([len(s) % 16, 3]) + s[:15] for s in sequences))

    save("key_script", b"snap:menu x 1 Enter wait:10000 snap:line x 2 Enter snap:graph",
         b'"text with \\" and \\\\" byte:0x41 wait:4294967295 Shift+F12 Alt+F4 Ctrl+Z',
         "Привет \"мир\" F13 foo:bar".encode(), b'"unterminated', b"snap:../x wait:99999999999 byte:0x100")

    for name in ("866_8x8.psf", "866_8x16.psf"):
        path = os.path.join("/usr/share/console-cyrillic", name)
        if os.path.exists(path):
            with open(path, "rb") as f:
                save("font", f.read())
    psf2 = b"\x72\xb5\x4a\x86" + struct.pack("<7I", 0, 32, 0, 256, 8, 8, 8) + bytes(256 * 8)
    save("font", b"\x36\x04\x00\x08" + bytes(256 * 8), b"\x36\x04\x01\x08", psf2, psf2[:40])

    save("line_reader", b"\x00\x00\x03\x06\x01\x02\x00\x00\x00" + "12 3.5\nПривет\n\xff\xfe\n".encode("utf-8"),
         b"\x00\x01\x01\x01\x01\x01\x01\x01\x01" + b"\xe2\x82\xac\xf0\x9f\x98\x80\n",
         b"\x01\x00" + b"12\r3.5 abc\x08\x08x\r\x04", b"\x01\x01" + b"1 2\r-7 1e3\r\x1a",
         b"\x01\x02" + b"\tword\x08\x08\rlongerword\r")

    for which in range(3):
        save("extremap_entry", bytes([which]) + b"1.5\r-2e3\r\x00\x48abc\r0\r99999999999\r1e39\r\r\r\r\r",
             bytes([which]) + b"\x00\x50\x00\x50x7\r\r")


if __name__ == "__main__":
    seeds()
