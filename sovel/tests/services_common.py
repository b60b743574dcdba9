"""What the services tests share: the driver and the pattern it draws."""

import os

import pcrun

DRIVER = os.environ.get("SERVICES_DRIVER", "services_driver")


def drive(case, *args, keys="", **kwargs):
    """Runs a case of the driver; texts among its arguments go in code page 866."""
    return pcrun.run(DRIVER, keys=keys, args=(case, *[str(a).encode("cp866") for a in args]), **kwargs)


def output(result):
    """The lines the driver wrote to out.txt."""
    path = os.path.join(result.cwd, "out.txt")
    return result.read_file("out.txt").splitlines() if os.path.exists(path) else []


def pattern_row(row):
    """Row `row` (from 1) of the driver's pattern: text and attributes."""
    r = row - 1
    text = "".join(chr(ord("A") + (r + c) % 26) for c in range(80))
    attrs = [1 + (r * 3 + c) % 255 for c in range(80)]
    return text, attrs


class PatternAssertions(pcrun.ScreenAssertions):
    def assertPattern(self, screen, rows):
        """Rows `rows` show the driver's pattern, characters and colours."""
        for row in rows:
            text, attrs = pattern_row(row)
            self.assertEqual(screen.row(row), text, f"row {row}\n{screen}")
            self.assertEqual(screen.row_attrs(row), attrs, f"attributes of row {row}\n{screen}")
