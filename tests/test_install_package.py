"""The Debian package, built by cpack from the build: its control data names
the run-time libraries and the fonts it needs and no development package, and
the programs unpacked from it run as from the build tree."""

import os
import re
import unittest

import installed


class UnpackedPackage(installed.InstallationChecks, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        folder = installed.temporary_folder("install-package-")
        installed.command(installed.CPACK, "-G", "DEB", "-B", folder, cwd=installed.BUILD_DIR)
        packages = [name for name in os.listdir(folder) if name.endswith(".deb")]
        if len(packages) != 1:
            raise AssertionError(f"cpack made {packages}, not one package")
        cls.package = os.path.join(folder, packages[0])
        root = os.path.join(folder, "root")
        installed.command("dpkg-deb", "-x", cls.package, root)
        cls.root = installed.Installation(os.path.join(root, "usr"))
        cls.control = installed.command("dpkg-deb", "-I", cls.package)

    def field(self, name):
        found = re.search(rf"^ {name}: (.*)$", self.control, re.MULTILINE)
        self.assertIsNotNone(found, f"no {name} in\n{self.control}")
        return found.group(1)

    def test_it_depends_on_the_run_time_libraries_and_the_fonts_and_no_development_package(self):
        depends = [entry.split()[0] for entry in self.field("Depends").split(", ")]
        for package in ("libc6", "libstdc++6", "libtinfo6", "libpng16-16", "libsdl2-2.0-0", "console-cyrillic"):
            self.assertIn(package, depends)
        self.assertEqual([p for p in depends if p.endswith("-dev")], [], depends)
        self.assertEqual(self.field("Package"), "pcsuite")
        self.assertTrue(self.field("Description").strip())

    def test_everything_lies_under_usr(self):
        self.assertEqual(os.listdir(os.path.dirname(self.root.prefix)), ["usr"])


if __name__ == "__main__":
    unittest.main()
