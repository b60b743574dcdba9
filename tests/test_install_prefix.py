"""cmake --install into a prefix: the programs, the SDL module and the course
where the GNU install directories put them, and the programs run from there
as from the build tree, also once the whole installation has been moved."""

import os
import unittest

import installed


class InstalledAndMoved(installed.InstallationChecks, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        folder = installed.temporary_folder("install-prefix-")
        first = installed.install(os.path.join(folder, "first"))
        cls.root = installed.Installation(os.path.join(folder, "moved"))
        os.rename(first.prefix, cls.root.prefix)

    def test_the_course_is_installed_whole_with_an_empty_test_folder(self):
        course = os.path.join(installed.BUILD_DIR, "sovel-course")
        for folder, _, names in os.walk(course):
            relative = os.path.relpath(folder, course)
            for name in names if relative.split(os.sep)[0] != "test" else []:
                with open(os.path.join(folder, name), "rb") as built, \
                        open(os.path.join(self.root.course, relative, name), "rb") as copy:
                    self.assertEqual(copy.read(), built.read(), os.path.join(relative, name))
        self.assertEqual(os.listdir(os.path.join(self.root.course, "test")), [])


if __name__ == "__main__":
    unittest.main()
