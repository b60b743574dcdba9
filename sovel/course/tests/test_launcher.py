"""sovel-course, the launcher of an installation: the first use copies the
installed course into the user's data folder and starts the tutor there;
later uses start it there again and keep what the user wrote or tried out;
a changed installed course is offered, and taken only with --update."""

import os
import shutil
import tempfile
import unittest

import installed
import pcrun

TRY_OUT = "PgDn Up Enter"          # the contents' last example, copied into test/
CONTENTS_TITLE = "С О В Е Л"


class Launcher(pcrun.ScreenAssertions, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = installed.install(installed.temporary_folder("launcher-prefix-"))

    def setUp(self):
        self.home = tempfile.mkdtemp(prefix="launcher-home-")
        self.addCleanup(shutil.rmtree, self.home, True)

    def start(self, keys="", args=(), data_home=None):
        """A run of the launcher with HOME the test's, from a folder of its own."""
        return pcrun.run(self.root.program("sovel-course"), keys=keys, args=args,
                         env={"HOME": self.home, "XDG_DATA_HOME": data_home})

    def copy_in(self, data):
        return os.path.join(data, "pcsuite", "sovel-course")

    def assertTutorOnContents(self, result):
        self.assertStatus(result, 124)
        self.assertIn(CONTENTS_TITLE, result.dump())

    def test_the_first_use_copies_the_course_and_starts_the_tutor_in_the_copy(self):
        default = os.path.join(self.home, ".local", "share")
        cases = [(None, default), ("", default), ("relative/data", default),
                 (os.path.join(self.home, "data"), os.path.join(self.home, "data"))]
        for data_home, data in cases:
            with self.subTest(XDG_DATA_HOME=data_home):
                mine = self.copy_in(data)
                result = self.start(TRY_OUT, data_home=data_home)
                self.assertStatus(result, 124)
                self.assertIn(mine, result.stderr)
                self.assertTrue(os.path.isfile(os.path.join(mine, "test", "main_test.c")), "the try-out's copy")
                for name in ("Sovel.txt", "Sovel_ns.txt", os.path.join("uroki", "oglavl.txt")):
                    with open(os.path.join(mine, name), "rb") as copy, \
                            open(os.path.join(self.root.course, name), "rb") as original:
                        self.assertEqual(copy.read(), original.read(), name)
                self.assertEqual(os.listdir(os.path.join(self.root.course, "test")), [],
                                 "nothing is written into the installation")
                shutil.rmtree(mine)

    def test_a_second_use_keeps_what_the_first_wrote_and_the_user_changed(self):
        mine = self.copy_in(os.path.join(self.home, ".local", "share"))
        self.start(TRY_OUT)
        tried = os.path.join(mine, "test", "main_test.c")
        with open(tried, "rb") as file:
            first = file.read()
        own = os.path.join(mine, "test", "moj.c")
        pcrun.write_files(mine, {"test/moj.c": "int main(void) { return 0; }\n", "uroki/moj.txt": "  svoj urok\n"})
        result = self.start()
        self.assertTutorOnContents(result)
        self.assertNotIn("newer course", result.stderr)
        with open(tried, "rb") as file:
            self.assertEqual(file.read(), first)
        self.assertTrue(os.path.isfile(own) and os.path.isfile(os.path.join(mine, "uroki", "moj.txt")))

    def test_a_changed_installed_course_is_offered_and_taken_only_on_update(self):
        mine = self.copy_in(os.path.join(self.home, ".local", "share"))
        self.start(TRY_OUT)
        lesson = os.path.join("uroki", "urok1.txt")
        with open(os.path.join(mine, lesson), "ab") as file:
            file.write(b"  moja zametka\n")
        with open(os.path.join(mine, lesson), "rb") as file:
            changed = file.read()
        installed_lesson = os.path.join(self.root.course, lesson)
        with open(installed_lesson, "rb") as file:
            original = file.read()
        self.addCleanup(pcrun.write_files, self.root.course, {lesson: original})
        pcrun.write_files(self.root.course, {lesson: original + b"  novaja stroka\n"})

        offered = self.start()
        self.assertTutorOnContents(offered)
        self.assertIn("sovel-course --update", offered.stderr)
        with open(os.path.join(mine, lesson), "rb") as file:
            self.assertEqual(file.read(), changed, "the offer changes nothing")

        taken = self.start(args=("--update",))
        self.assertTutorOnContents(taken)
        with open(os.path.join(mine, lesson), "rb") as file:
            self.assertEqual(file.read(), original + b"  novaja stroka\n")
        self.assertTrue(os.path.isfile(os.path.join(mine, "test", "main_test.c")), "the try-outs go on")
        asides = [name for name in os.listdir(os.path.dirname(mine)) if name.startswith("sovel-course.")]
        self.assertEqual(len(asides), 1, asides)
        with open(os.path.join(os.path.dirname(mine), asides[0], lesson), "rb") as file:
            self.assertEqual(file.read(), changed, "the former copy is kept")
        self.assertNotIn("newer course", self.start().stderr, "the offer ends once it is taken")

    def test_an_installation_into_the_users_own_data_folder_keeps_apart_from_the_copy(self):
        # Installed with --prefix ~/.local, the installation's share is the
        # user's data folder: the copy is a folder of its own beside the course.
        own = installed.install(os.path.join(self.home, ".local"))
        mine = self.copy_in(os.path.join(self.home, ".local", "share"))
        for run in ("first", "second"):
            with self.subTest(run=run):
                result = pcrun.run(own.program("sovel-course"), keys=TRY_OUT,
                                   env={"HOME": self.home, "XDG_DATA_HOME": None})
                self.assertStatus(result, 124)
                self.assertNotIn("newer course", result.stderr)
                self.assertTrue(os.path.isfile(os.path.join(mine, "test", "main_test.c")), "the try-out's copy")
                self.assertEqual(os.listdir(os.path.join(own.course, "test")), [],
                                 "nothing is written into the installation")

    def test_what_can_not_go_on_is_said(self):
        blocked = os.path.join(self.home, ".local", "share", "pcsuite")
        pcrun.write_files(os.path.dirname(blocked), {"pcsuite/sovel-course": "a file"})
        for args, env, status, message in [
                ((), {}, 1, "is not a folder"),
                (("--bogus",), {}, 2, "usage: sovel-course"),
                ((), {"HOME": None}, 1, "neither XDG_DATA_HOME nor HOME is set")]:
            with self.subTest(args=args, env=env):
                result = pcrun.run(self.root.program("sovel-course"), args=args,
                                   env={"HOME": self.home, "XDG_DATA_HOME": None, **env})
                self.assertStatus(result, status)
                self.assertIn(message, result.stderr)


if __name__ == "__main__":
    unittest.main()
