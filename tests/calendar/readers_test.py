#!/usr/bin/python3
"""The calendar as other programs read it: Debian's python3-icalendar parses the file and
calcurse imports it into a scratch configuration. Each case is one occurrence: its title, its
days and its state as of today.

Run by CTest: readers_test.py KORVEX_CALENDAR CALENDAR_FIXTURE
"""
import datetime
import os
import re
import subprocess
import sys
import tempfile
import unittest

import icalendar

PROGRAM, FIXTURE = sys.argv[1], sys.argv[2]
TODAY = datetime.date.today()
NEXT = TODAY.year + 1


def day(offset):
    return TODAY + datetime.timedelta(days=offset)


FIFTY = "Sprinkler system and fire alarms in blocks A to ÅÖ"
assert len(FIFTY) == 50

# Each case: the row (start, event, checklist, duration, time type, finished) and what the
# calendar shows: title, first day, the day after the last day, category.
CASES = [
    ((day(10), "Åsa's pumps", "Pumps", 1, "Week", None),
     ("Åsa's pumps", day(10), day(18), "Coming")),
    ((day(11), "Doors; east, west", "Doors, all", 1, "Day", None),
     ("Doors; east, west", day(11), day(13), "Coming")),
    ((day(12), "First line\\nsecond line", "Lines", 2, "Day", None),
     ("First line second line", day(12), day(15), "Coming")),
    ((day(13), FIFTY, "Sprinklers", 1, "Day", None),
     (FIFTY, day(13), day(15), "Coming")),
    # Ends at a month's end: 31 January and one month is the last day of February.
    ((datetime.date(NEXT, 1, 31), "Month end", "Boilers", 1, "Month", None),
     ("Month end", datetime.date(NEXT, 1, 31), datetime.date(NEXT, 3, 1), "Coming")),
    # Across the year end.
    ((datetime.date(NEXT, 12, 30), "Year end", "Boilers", 3, "Day", None),
     ("Year end", datetime.date(NEXT, 12, 30), datetime.date(NEXT + 1, 1, 3), "Coming")),
    # One calendar day: a duration of no days.
    ((day(3), "One day", "Lifts", 0, "Day", None),
     ("One day", day(3), day(4), "Coming")),
    ((day(-20), "Overdue", "Lifts", 1, "Week", None),
     ("Overdue", day(-20), day(-12), "Overdue")),
    ((day(-2), "Begun", "Lifts", 1, "Week", None),
     ("Begun", day(-2), day(6), "Begun")),
    ((day(-30), "Finished", "Lifts", 1, "Day", day(-29)),
     ("Finished", day(-30), day(-28), "Finished")),
]


def make_folder(root):
    app = os.path.join(root, "App")
    rows = "".join(
        "\t".join([start.isoformat(), event, checklist, str(duration), kind,
                   finished.isoformat() if finished else ""]) + "\n"
        for (start, event, checklist, duration, kind, finished), _ in CASES)
    subprocess.run([FIXTURE, app, "Åkesson; Sons"], input=rows.encode(), check=True)
    return app


class Readers(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        root = cls.scratch.name
        cls.app = make_folder(root)
        cls.ics = os.path.join(root, "plan.ics")
        done = subprocess.run([PROGRAM, "--folder", cls.app, cls.ics], capture_output=True)
        assert done.returncode == 0, done.stderr

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def test_python_icalendar_reads_every_occurrence(self):
        with open(self.ics, "rb") as f:
            calendar = icalendar.Calendar.from_ical(f.read())
        self.assertEqual(str(calendar["X-WR-CALNAME"]), "Åkesson; Sons plan")
        self.assertEqual(str(calendar["NAME"]), "Åkesson; Sons plan")
        events = {str(e["SUMMARY"]): e for e in calendar.walk("VEVENT")}
        self.assertEqual(len(calendar.walk("VEVENT")), len(CASES))
        uids = {str(e["UID"]) for e in calendar.walk("VEVENT")}
        self.assertEqual(len(uids), len(CASES))
        for (_, _, checklist, _, _, finished), (title, first, after, category) in CASES:
            with self.subTest(title=title):
                self.assertIn(title, events)
                event = events[title]
                self.assertEqual(event["DTSTART"].dt, first)
                self.assertEqual(event["DTEND"].dt, after)
                self.assertFalse(isinstance(event["DTSTART"].dt, datetime.datetime))
                self.assertEqual(event["CATEGORIES"].cats, [category])
                description = str(event["DESCRIPTION"]).split("\n")
                self.assertEqual(description[0], "Checklist: " + checklist)
                self.assertTrue(description[1].startswith("Duration: "))
                if finished:
                    self.assertEqual(description[2], "Finished: " + finished.isoformat())

    def test_calcurse_imports_every_occurrence(self):
        with tempfile.TemporaryDirectory() as home:
            data = os.path.join(home, "data")
            conf = os.path.join(home, "conf")
            os.mkdir(data)
            os.mkdir(conf)
            env = dict(os.environ, HOME=home, TMPDIR=home)
            done = subprocess.run(["calcurse", "-C", conf, "-D", data, "-i", self.ics],
                                  capture_output=True, env=env, text=True)
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
            self.assertIn("%d events" % len(CASES), done.stdout)
            self.assertIn("0 skipped", done.stdout)
            # An all-day event of several days is a daily event up to its last day.
            line = re.compile(r"^(\d\d/\d\d/\d{4}) \[1\] (?:\{1D -> (\d\d/\d\d/\d{4})\} )?"
                              r"(?:>([0-9a-f]+) )?(.*)$")
            imported = {}
            with open(os.path.join(data, "apts"), encoding="utf-8") as f:
                for text in f.read().splitlines():
                    m = line.match(text)
                    self.assertIsNotNone(m, text)
                    first = datetime.datetime.strptime(m.group(1), "%m/%d/%Y").date()
                    last = (datetime.datetime.strptime(m.group(2), "%m/%d/%Y").date()
                            if m.group(2) else first)
                    note = ""
                    if m.group(3):
                        with open(os.path.join(data, "notes", m.group(3)),
                                  encoding="utf-8") as n:
                            note = n.read()
                    imported[m.group(4)] = (first, last, note)
            self.assertEqual(len(imported), len(CASES))
            for (_, _, checklist, _, _, _), (title, first, after, _) in CASES:
                with self.subTest(title=title):
                    self.assertIn(title, imported)
                    got_first, got_last, note = imported[title]
                    self.assertEqual(got_first, first)
                    self.assertEqual(got_last, after - datetime.timedelta(days=1))
                    self.assertIn("Checklist: " + checklist, note)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=2)
