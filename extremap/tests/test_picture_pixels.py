"""The F5 picture of every function, band width and a few bounds, pixel for
pixel: each screen is compared with the digest of the screen as the picture
code drew it when these digests were recorded (the whole 640 x 480 screen and
its palette, from the headless dump)."""

import hashlib
import unittest

from extremap_common import PARAMETERS, ExtremapCase, f2_keys, run

FUNCTIONS = {1: "", 2: "F1 Down Enter", 3: "F1 Down Down Enter", 4: "F1 Up Enter"}


def band_width(width):
    """The keys that set the band width: AUTO is the width at start."""
    if width == "AUTO":
        return ""
    return f'{PARAMETERS} Down Down Down Enter Down x "{width}" Enter Enter'


def digest(image):
    h = hashlib.sha256()
    for row in image.rows:
        h.update(bytes(row))
    for rgb in image.palette:
        h.update(bytes(rgb))
    return h.hexdigest()[:16]


# (function, band width, bounds x1 min, x1 max, x2 min, x2 max or None for the
# initial ones): digest of the screen after F5.
CASES = {
    (1, "AUTO", None): "3da68b7e71ec72ab",
    (2, "AUTO", None): "c71dfe7b71631f35",
    (3, "AUTO", None): "caf295ba1e35f2c7",
    (4, "AUTO", None): "37f0f5a2229a8ccb",
    (1, "10", None): "8f794e94a99d22d6",
    (2, "10", None): "abd44e78f3c3afb3",
    (3, "10", None): "42536e8f3994d60a",
    (4, "10", None): "577c2171ad5a7879",
    (1, "1", None): "37ca6e26ee7624a4",
    (2, "0.37", None): "6c048e6cd3c2e3bb",
    (3, "1000", None): "4bf604b3016896dc",
    (4, "1.25", None): "bc614dca3f3fbba0",
    (1, "-5", None): "615719a426f83c01",
    (3, "-5", None): "e54a7f1d03bed32b",
    (2, "1e-30", None): "a2778a8532219bd2",
    (4, "0.001", None): "afd1fe0f8af42ede",
    (1, "AUTO", (0.99, 1.01, 0.999, 1.001)): "c35f531ef5fa6c1d",
    (1, "AUTO", (-1e20, 1e20, -1e20, 1e20)): "4e4540c737df9d38",
    (4, "AUTO", (-1e20, 1e20, -3, 7)): "7f4ea2ad10004d4f",
    (3, "7", (-40, 10, -2, 90)): "e64f6e8534893087",
    (2, "AUTO", (1e7, 1.0000002e7, -15, 15)): "2442280d101738e7",
    (4, "AUTO", (15, -15, 15, -15)): "0ef15f9a226c7aba",
    (1, "AUTO", (-3, 5, -1, 3)): "56a6dc0b1b87217a",
    (4, "AUTO", (-1000, 1000, -1000, 1000)): "a278792a83edeec4",
    (2, "AUTO", (-1.5e19, 1.5e19, -15, 15)): "d2dacab7be936cf8",
}


def keys_of(function, width, bounds):
    keys = [FUNCTIONS[function], band_width(width)]
    if bounds:
        keys.append(f2_keys(None, None, *bounds))
    keys.append("F5")
    return " ".join(k for k in keys if k)


class PicturePixels(ExtremapCase):
    def test_every_picture_is_the_one_recorded(self):
        for (function, width, bounds), expected in CASES.items():
            keys = keys_of(function, width, bounds)
            with self.subTest(function=function, width=width, bounds=bounds):
                self.assertEqual(digest(run(keys).png()), expected, keys)


if __name__ == "__main__":
    unittest.main()
