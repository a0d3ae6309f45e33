#!/usr/bin/env python3
"""The command-line companion run as a user runs it: real message files written through the
suite's record file, fixed dates, and its output, exit status and the file checked after."""

import datetime
import fcntl
import hashlib
import json
import os
import re
import shutil
import struct
import subprocess
import tempfile
import time
import unittest

import icalendar
from dateutil import rrule

CLI = os.environ["TARNWICK_CLI"]
WRITER = os.environ["CLI_FIXTURE_WRITER"]
MANUAL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "packaging",
                      "tarnwick.1.in")

SUN, MON, TUE, WED, THU, FRI, SAT, ANY = range(1, 9)


def message(body, start="**/**/**", end="**/**/**", single=False, days=(ANY,), to="",
            suspend=False, time_of_day=(), at=None):
    """A record as the editor stores it; time_of_day lists the options set to -1."""
    checks = [0, 1 if single else 0, 1 if at else 0, 1 if suspend else 0, 1 if at else 0]
    return {
        "Body": body, "ToWhom": to, "StartTime": at or "12:00 PM", "EndTime": "01:00 PM",
        "StartDate": start, "EndDate": end, "SuspendCount": 2 if suspend else 0,
        "Checkmarks": checks,
        "TimeOfDay": [-1 if i in time_of_day else 0 for i in range(1, 9)],
        "DayOfWeek": [1 if d in days else 0 for d in range(1, 9)],
    }


class Home:
    """A home folder with a message file, and a settings folder of its own."""

    def __init__(self, messages=None, settings=None):
        self._dir = tempfile.TemporaryDirectory()
        self.path = os.path.join(self._dir.name, "home")
        self.config = os.path.join(self._dir.name, "config")
        os.makedirs(self.path)
        os.makedirs(os.path.join(self.config, "Tarnwick"))
        self.rec = os.path.join(self.path, "Tarnwick.Rec")
        if messages is not None:
            self.write(messages)
        if settings:
            with open(os.path.join(self.config, "Tarnwick", "Tarnwick.ini"), "w") as ini:
                ini.write(settings)

    def write(self, messages, path=None):
        subprocess.run([WRITER, path or self.rec], input=json.dumps({"messages": messages}),
                       text=True, check=True)

    def run(self, *args, home=True, binary=False, user=()):
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self._dir.name,
               "XDG_CONFIG_HOME": self.config, "XDG_DATA_HOME": self._dir.name,
               "LANG": "C.UTF-8"}
        command = (list(user) or [CLI]) + (["--home", self.path] if home else []) + list(args)
        # Bytes as they come for output whose line ends matter.
        return subprocess.run(command, capture_output=True, text=not binary, env=env)

    def snapshot(self):
        """The file's bytes and times, to prove that nothing wrote it."""
        if not os.path.exists(self.rec):
            return None
        info = os.stat(self.rec)
        with open(self.rec, "rb") as f:
            return hashlib.sha256(f.read()).hexdigest(), info.st_mtime_ns, info.st_size

    def close(self):
        self._dir.cleanup()


def lines(result):
    return [line.split("\t") for line in result.stdout.splitlines()]


lines_of = lines


def next_days(column):
    """The dates of next's dates column."""
    return [] if column == "never" else [
        datetime.date.fromisoformat(d.split()[1]) for d in column.split(", ")]


def event_days(event):
    """The days an event falls on: its start, its rule's days, its listed days, less the
    excluded ones, expanded with dateutil as calendar programs do."""
    start = event.decoded("DTSTART")
    first = start if isinstance(start, datetime.datetime) else datetime.datetime.combine(
        start, datetime.time())
    days = {first.date()}
    if "RRULE" in event:
        rule = rrule.rrulestr(event["RRULE"].to_ical().decode(), dtstart=first)
        days |= {d.date() for d in rule}

    def listed(name):
        value = event.get(name)
        if value is None:
            return set()
        values = value if isinstance(value, list) else [value]
        return {(d.dt.date() if isinstance(d.dt, datetime.datetime) else d.dt)
                for v in values for d in v.dts}
    return (days | listed("RDATE")) - listed("EXDATE")


class ListTest(unittest.TestCase):
    MESSAGES = [
        message("Staff meeting", to="Bob, Alice", at="09:30 AM"),
        message("Monday stand-up", days=(MON,), time_of_day=(1, 5)),
        message("Bobby's lesson", to="BOBBY, BOB"),
        message("Back up\r\nthe laptop", time_of_day=(2, 6)),
        message("Hidden while suspended", single=True, suspend=True),
    ]

    def setUp(self):
        self.home = Home(self.MESSAGES, settings="[Startup]\nLogin=BOBBY\n")
        self.before = self.home.snapshot()

    def tearDown(self):
        self.assertEqual(self.home.snapshot(), self.before, "the message file changed")
        self.home.close()

    def test_checker_order_weekdays_and_addressees(self):
        cases = [
            # date, login (None: the stored one), expected message numbers in order
            ("2025-03-10", "bob", ["2", "4", "1"]),  # a Monday: general first, then Bob's
            ("2025-03-11", "bob", ["4", "1"]),       # a Tuesday: no stand-up
            ("2025-03-10", None, ["2", "4", "3"]),   # the stored BOBBY: "BOBBY, BOB" is his
            ("2025-03-10", "alice", ["2", "4", "1"]),
            ("2025-03-10", "", ["2", "4"]),          # nobody logged in: general ones only
        ]
        for date, login, expected in cases:
            with self.subTest(date=date, login=login):
                args = ["list", "--date", date] + ([] if login is None else ["--login", login])
                result = self.home.run(*args)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual([line[0] for line in lines(result)], expected)

    def test_one_line_per_message_with_addressees_text_and_time_frame(self):
        result = self.home.run("list", "--date", "2025-03-10", "--login", "bob")
        self.assertEqual(lines(result), [
            ["2", "", "Monday stand-up", "Before the morning"],
            ["4", "", "Back up the laptop", "During the afternoon"],
            ["1", "Bob, Alice", "Staff meeting", "At 09:30 AM"],
        ])


class StatusTest(unittest.TestCase):
    def test_exit_statuses_and_no_write(self):
        monday_only = [message("Monday only", days=(MON,))]
        cases = [
            # name, messages (None: no file), raw bytes for the file, arguments, status
            ("active", monday_only, None, ["list", "--date", "2025-03-10"], 0),
            ("none active", monday_only, None, ["list", "--date", "2025-03-11"], 1),
            ("empty file", [], None, ["list", "--date", "2025-03-10"], 1),
            ("bad date", monday_only, None, ["list", "--date", "2025-02-29"], 2),
            ("bad shape", monday_only, None, ["next", "--from", "10/03/2025"], 2),
            ("unknown option", monday_only, None, ["list", "--colour"], 2),
            ("no subcommand", monday_only, None, [], 2),
            ("count out of range", monday_only, None, ["next", "--count", "0"], 2),
            ("days with json", monday_only, None, ["export", "--format", "json", "--days", "3"], 2),
            ("no message file yet", None, None, ["list"], 1),
            ("no message file yet, next", None, None, ["next"], 1),
            ("unknown subcommand", monday_only, None, ["lsit"], 2),
            ("past the last four-digit year", monday_only, None, ["next", "--from", "10000-01-01"], 2),
            ("negative count", None, b"\xff\xff" + bytes(300), ["list"], 2),
            ("count past the blocks", None, b"\x03\x00" + bytes(20000), ["next"], 2),
            ("damaged, export", None, b"\xff\xff", ["export", "--format", "json"], 2),
        ]
        for name, messages, raw, args, status in cases:
            with self.subTest(name):
                home = Home(messages)
                if raw is not None:
                    with open(home.rec, "wb") as f:
                        f.write(raw)
                before = home.snapshot()
                result = home.run(*args)
                self.assertEqual(result.returncode, status, result.stdout + result.stderr)
                if status == 2:
                    self.assertEqual(result.stdout, "")
                    self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
                    self.assertTrue(result.stderr.startswith("tarnwick: "), result.stderr)
                self.assertEqual(home.snapshot(), before, "the message file changed")
                home.close()

    def test_output_that_cannot_be_written_is_an_error(self):
        home = Home([message("To a full disk")])
        for args in (["list"], ["export", "--format", "json"]):
            with self.subTest(args[0]), open("/dev/full", "w") as full:
                result = subprocess.run([CLI, "--home", home.path] + args, stdout=full,
                                        stderr=subprocess.PIPE, text=True)
                self.assertEqual(result.returncode, 2)
                self.assertIn("could not be written", result.stderr)
        home.close()

    def test_home_from_the_settings_then_the_installed_folder(self):
        home = Home([message("Found at home")])
        other = Home([message("Found in the installed folder")])
        # A copy of the program outside any home, which would otherwise be its own.
        os.makedirs(os.path.join(home._dir.name, "bin"))
        program = shutil.copy(CLI, os.path.join(home._dir.name, "bin"))
        with open(os.path.join(home.config, "Tarnwick", "Tarnwick.ini"), "w") as ini:
            ini.write("[Settings]\nAppDirectory=%s\n" % home.path)
        self.assertIn("Found at home", home.run("list", home=False, user=[program]).stdout)
        # A recorded home that is gone: the installed one.
        os.rename(other.path, os.path.join(home._dir.name, "tarnwick"))
        with open(os.path.join(home.config, "Tarnwick", "Tarnwick.ini"), "w") as ini:
            ini.write("[Settings]\nAppDirectory=/nonexistent/folder\n")
        self.assertIn("Found in the installed folder",
                      home.run("list", home=False, user=[program]).stdout)
        home.close()
        other.close()

    def test_file_name_in_another_letter_case(self):
        home = Home([message("From a copied file")])
        os.rename(home.rec, os.path.join(home.path, "TARNWICK.REC"))
        result = home.run("list")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("From a copied file", result.stdout)
        self.assertFalse(os.path.exists(home.rec))
        home.close()

    def test_waits_for_a_writer_of_the_suite(self):
        """The suite's programs write under a short lock; a read meanwhile would catch a
        block half written."""
        home = Home([message("After the write")])
        env = {"PATH": "/usr/bin:/bin", "HOME": home.path, "XDG_CONFIG_HOME": home.config}
        with open(home.rec, "r+b") as f:
            lock = struct.pack("@hhqqi4x", fcntl.F_WRLCK, os.SEEK_SET, 0, 0, 0)
            fcntl.fcntl(f, fcntl.F_OFD_SETLKW, lock)
            reader = subprocess.Popen([CLI, "--home", home.path, "list"], env=env,
                                      stdout=subprocess.PIPE, text=True)
            with self.assertRaises(subprocess.TimeoutExpired):
                reader.wait(timeout=0.5)
            unlock = struct.pack("@hhqqi4x", fcntl.F_UNLCK, os.SEEK_SET, 0, 0, 0)
            fcntl.fcntl(f, fcntl.F_OFD_SETLK, unlock)
            out, _ = reader.communicate(timeout=10)
        self.assertEqual(reader.returncode, 0)
        self.assertIn("After the write", out)
        home.close()

    def test_read_only_file(self):
        home = Home([message("Read only")])
        os.chmod(home.rec, 0o444)
        os.chmod(home.path, 0o555)
        os.chmod(home._dir.name, 0o755)
        # Root may write whatever the modes say; the file is read as somebody who may not,
        # with a copy of the program that somebody can reach.
        as_user = []
        if os.geteuid() == 0:
            program = shutil.copy(CLI, home._dir.name)
            as_user = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", program]
        result = home.run("list", user=as_user)
        os.chmod(home.path, 0o755)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("Read only", result.stdout)
        home.close()


class NextTest(unittest.TestCase):
    def dates(self, messages, start, count):
        home = Home(messages)
        before = home.snapshot()
        result = home.run("next", "--from", start, "--count", str(count))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(home.snapshot(), before, "the message file changed")
        home.close()
        return lines(result)

    def test_next_dates(self):
        first_ten_mondays = message("Early Monday", "**/01/**", "**/10/**", days=(MON,))
        cases = [
            # name, message, from, count, the dates column
            ("1st-10th on Mondays over a leap day", first_ten_mondays, "2024-02-26", 4,
             "Mon 2024-03-04, Mon 2024-04-01, Mon 2024-04-08, Mon 2024-05-06"),
            ("1st-10th on Mondays over the year end", first_ten_mondays, "2025-12-09", 3,
             "Mon 2026-01-05, Mon 2026-02-02, Mon 2026-02-09"),
            ("start after end", message("Never", "**/25/**", "**/05/**"), "2025-03-01", 3,
             "never"),
            ("Christmas, any year", message("Xmas", "12/25/**", single=True), "2025-12-26", 2,
             "Fri 2026-12-25, Sat 2027-12-25"),
            ("every day, over the end of 2099", message("Daily", single=True), "2099-12-31", 2,
             "Thu 2099-12-31, Fri 2100-01-01"),
            ("the 29th of February", message("Leap", "02/29/**", single=True), "2025-01-01", 2,
             "Tue 2028-02-29, Sun 2032-02-29"),
        ]
        for name, m, start, count, expected in cases:
            with self.subTest(name):
                self.assertEqual(self.dates([m], start, count), [["1", "", m["Body"], expected]])

    def test_suspended_message_starts_after_its_current_occurrence(self):
        suspended = message("Skip this Monday", days=(MON,), suspend=True)
        # On Monday 10 March the occurrence is the current one: hidden; the check on the
        # Tuesday ends the suspension.
        [row] = self.dates([suspended], "2025-03-10", 2)
        self.assertEqual(row[3], "Mon 2025-03-17, Mon 2025-03-24")
        self.assertIn("suspended", row[4])
        home = Home([suspended])
        self.assertEqual(home.run("list", "--date", "2025-03-10").returncode, 1)
        home.close()


def unfold(text):
    """The content lines of an iCalendar text, checked strictly on the way."""
    raw = text.encode("utf-8")
    assert raw.endswith(b"\r\n"), "the last line has no CRLF"
    physical = raw[:-2].split(b"\r\n")
    for line in physical:
        assert b"\n" not in line and b"\r" not in line, "a bare line break: %r" % line
        assert len(line) <= 75, "a line of %d octets: %r" % (len(line), line)
        line.decode("utf-8")  # a fold never cuts a character
    logical = []
    for line in physical:
        if line.startswith(b" "):
            logical[-1] += line[1:]
        else:
            logical.append(line)
    return [line.decode("utf-8") for line in logical]


class ExportTest(unittest.TestCase):
    MESSAGES = [
        message("Pay rent; bring the \\ receipt, please", "**/01/**", "**/03/**"),
        message("Café – déjà vu € " * 6, days=(MON,), to="BOB, ALICE", at="09:30 AM"),
        message("Twin", single=True, days=(SAT,)),
        message("Twin", single=True, days=(SAT,)),
        message("Skip this Monday", days=(MON,), suspend=True),
    ]

    def export(self, messages, *args):
        home = Home(messages)
        before = home.snapshot()
        result = home.run("export", *args, binary=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(home.snapshot(), before, "the message file changed")
        nexts = home.run("next", "--from", "2025-03-01", "--count", "100")
        home.close()
        return result.stdout.decode("utf-8"), lines(nexts)

    def events(self, messages, days=14):
        text, nexts = self.export(messages, "--format", "ics", "--from", "2025-03-01",
                                  "--days", str(days))
        content = unfold(text)
        self.assertEqual(content[0], "BEGIN:VCALENDAR")
        self.assertIn("VERSION:2.0", content)
        self.assertTrue(any(line.startswith("PRODID:") for line in content))
        calendar = icalendar.Calendar.from_ical(text)
        return calendar.walk("VEVENT"), nexts

    def test_ics_has_one_event_per_message_with_the_days_next_gives(self):
        events, nexts = self.events(self.MESSAGES)
        by_summary = {}
        for event in events:
            self.assertIn("DTSTAMP", event)
            by_summary.setdefault(str(event["SUMMARY"]), []).append(event)
        last = datetime.date(2025, 3, 14)
        for number, _, body, dates, *_ in nexts:
            expected = sorted(d for d in next_days(dates) if d <= last)
            got = [sorted(event_days(e)) for e in by_summary.get(body, [])]
            self.assertEqual(got, [expected] * (2 if body == "Twin" else 1), body)
        [rent] = by_summary["Pay rent; bring the \\ receipt, please"]
        self.assertEqual(rent["DESCRIPTION"], "For: everybody")
        self.assertEqual(rent["RRULE"].to_ical(), b"FREQ=DAILY;UNTIL=20250303")
        [cafe] = by_summary["Café – déjà vu € " * 6]
        self.assertEqual(cafe["DESCRIPTION"], "For: BOB, ALICE\nAt 09:30 AM")
        uids = [str(e["UID"]) for e in events]
        self.assertEqual(len(uids), len(set(uids)), "UIDs repeat")

    def test_ics_rules_timed_events_and_alarms(self):
        cases = [
            # name, message, the event's lines that must be there
            ("every day", message("Daily"),
             ["DTSTART;VALUE=DATE:20250301", "DTEND;VALUE=DATE:20250302",
              "RRULE:FREQ=DAILY;UNTIL=20250529"]),
            ("weekdays", message("Work", days=(MON, TUE, WED, THU, FRI)),
             ["DTSTART;VALUE=DATE:20250303", "RRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR;UNTIL=20250529"]),
            ("a fixed day of each month", message("Rent", "**/05/**", single=True),
             ["DTSTART;VALUE=DATE:20250305", "RRULE:FREQ=MONTHLY;BYMONTHDAY=5;UNTIL=20250505"]),
            ("the first Monday", message("Early", "**/01/**", "**/07/**", days=(MON,)),
             ["DTSTART;VALUE=DATE:20250303",
              "RRULE:FREQ=MONTHLY;BYMONTHDAY=3,5,7;BYDAY=MO;UNTIL=20250505"]),
            ("a precise time", message("Call", days=(TUE,), at="02:15 PM"),
             ["DTSTART:20250304T141500", "RRULE:FREQ=WEEKLY;BYDAY=TU;UNTIL=20250527T141500",
              "BEGIN:VALARM", "ACTION:DISPLAY", "TRIGGER:PT0S", "DESCRIPTION:Call"]),
            ("a range past midnight",
             dict(message("Night shift", single=True, start="03/07/25"),
                  Checkmarks=[0, 1, 0, 0, 1], StartTime="10:00 PM", EndTime="02:30 AM"),
             ["DTSTART:20250307T220000", "DURATION:PT270M", "BEGIN:VALARM"]),
            ("a general time frame", message("Morning", time_of_day=(1, 5), single=True,
                                             start="03/10/25"),
             ["DTSTART;VALUE=DATE:20250310", "DESCRIPTION:For: everybody\\nBefore the morning"]),
            # The 3rd to the 25th, from 2026 on: each month's first two days are too many.
            ("a rule with exceptions", message("Mid-month", "**/03/*6", "**/25/2*"),
             ["DTSTART;VALUE=DATE:20260103", "RRULE:FREQ=MONTHLY;BYMONTHDAY=1,2,3,",
              "EXDATE;VALUE=DATE:20260201,20260202,20260301,"]),
            # The 9th and 19th of 2025's months, then every day to the 19th: no rule comes
            # close, the days are listed.
            ("a list", message("Ninths", "**/*9/25", "0*/1*/**"),
             ["DTSTART;VALUE=DATE:20250309", "RDATE;VALUE=DATE:20250319,20250409,"]),
        ]
        for name, m, wanted in cases:
            with self.subTest(name):
                days = 731 if name in ("a rule with exceptions", "a list") else 90
                text, nexts = self.export([m], "--format", "ics", "--from", "2025-03-01",
                                          "--days", str(days))
                lines = unfold(text)
                for line in wanted:
                    self.assertTrue(any(have.startswith(line) for have in lines), line)
                self.assertEqual(lines.count("BEGIN:VEVENT"), 1)
                [event] = icalendar.Calendar.from_ical(text).walk("VEVENT")
                # next gives at most 100 days here.
                last = datetime.date(2025, 3, 1) + datetime.timedelta(days=days - 1)
                self.assertEqual(sorted(event_days(event))[:100],
                                 [d for d in next_days(nexts[0][3]) if d <= last])

    def test_no_date_past_9999(self):
        home = Home([message("Last day")])
        result = home.run("export", "--format", "ics", "--from", "9999-12-30", "--days", "10")
        self.assertEqual(result.returncode, 0, result.stderr)
        lines = unfold(result.stdout.replace("\n", "\r\n"))
        self.assertIn("DTSTART;VALUE=DATE:99991230", lines)
        self.assertIn("RRULE:FREQ=DAILY;UNTIL=99991231", lines)
        # No date of the year 10000 (the stamp of the export's own time may hold those digits).
        self.assertNotRegex(result.stdout, r"[:=]10000\d{4}")
        nexts = home.run("next", "--from", "9999-12-30")
        self.assertEqual(lines_of(nexts)[0][3], "Thu 9999-12-30, Fri 9999-12-31")
        single = Home([message("Only the last", "12/31/99", single=True)])
        result = single.run("export", "--format", "ics", "--from", "9999-12-31", "--days", "3")
        self.assertIn("DURATION:P1D", result.stdout.splitlines())
        # No date of the year 10000 (the stamp of the export's own time may hold those digits).
        self.assertNotRegex(result.stdout, r"[:=]10000\d{4}")
        home.close()
        single.close()

    def test_uids_follow_the_message_not_its_number(self):
        def uid_of(events):
            return {(str(e["SUMMARY"]), e.decoded("DTSTART")): str(e["UID"]) for e in events}

        before, _ = self.events(self.MESSAGES)
        # Delete moves the last message into the deleted one's slot; a check ends the
        # suspension.
        ended = dict(self.MESSAGES[4], Checkmarks=[0, 0, 0, 0, 0], SuspendCount=0)
        after, _ = self.events([ended] + self.MESSAGES[1:4])
        shared = uid_of(before).keys() & uid_of(after).keys()
        self.assertTrue(any(summary == "Skip this Monday" for summary, _ in shared))
        for key in shared:
            self.assertEqual(uid_of(before)[key], uid_of(after)[key], key)

    def test_json_round_trips_every_field(self):
        messages = [
            dict(message("Café – naïve €\r\nSecond line", "1*/0*/2*", "12/31/**", to="JOÉ, BOB",
                         suspend=True, at="07:05 PM", days=(SUN, WED, SAT)),
                 TimeOfDay=[-1, 0, -1, 0, -1, 0, -1, -1], Checkmarks=[1, 0, 0, 1, 1]),
            message("", start="", end=""),
        ]
        text, _ = self.export(messages, "--format", "json")
        document = json.loads(text)
        self.assertEqual(document["count"], 2)
        exported = document["messages"]
        self.assertEqual([m["number"] for m in exported], [1, 2])
        # Fixed fields are stored as eight characters.
        stored = [dict(m, **{f: (m[f] + " " * 8)[:8]
                             for f in ("StartTime", "EndTime", "StartDate", "EndDate")})
                  for m in messages]
        for want, got in zip(stored, exported):
            for field, value in want.items():
                self.assertEqual(got[field], value, field)
        self.assertEqual(exported[0]["timeFrame"], "From 07:05 PM to 01:00 PM")
        # Written back from the export, the file is the same, byte for byte.
        home = Home(messages)
        copy = os.path.join(home.path, "copy.Rec")
        home.write(exported, copy)
        with open(home.rec, "rb") as a, open(copy, "rb") as b:
            self.assertEqual(a.read(), b.read())
        home.close()


class AgendaAndCalendarTest(unittest.TestCase):
    MESSAGES = [
        message("Staff meeting", to="BOB, ALICE", days=(MON,), at="09:30 AM"),
        message("Rent", "**/01/**", single=True),
        message("Bell\x07 and\x1b[2J escape\x08", "12/24/**", "12/26/**"),
        message("Skip this Monday", days=(MON,), suspend=True),
        message("Not for Bob", to="ALICE", days=(TUE,)),
    ]

    def setUp(self):
        self.home = Home(self.MESSAGES, settings="[Startup]\nLogin=bob\n")

    def tearDown(self):
        self.home.close()

    def test_agenda_by_date_then_in_the_checkers_order(self):
        result = self.home.run("agenda", "--from", "2025-12-22", "--days", "11")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout, "".join(line + "\n" for line in [
            "2025-12-22\t1\tBOB, ALICE\tStaff meeting\tAt 09:30 AM",
            "2025-12-24\t3\t\tBell^G and^[[2J escape^H\t",
            "2025-12-25\t3\t\tBell^G and^[[2J escape^H\t",
            "2025-12-26\t3\t\tBell^G and^[[2J escape^H\t",
            "2025-12-29\t4\t\tSkip this Monday\t",
            "2025-12-29\t1\tBOB, ALICE\tStaff meeting\tAt 09:30 AM",
            "2026-01-01\t2\t\tRent\t",
        ]))
        nobody = self.home.run("agenda", "--from", "2025-12-22", "--days", "2", "--login=")
        self.assertEqual(nobody.returncode, 1)
        self.assertEqual(nobody.stdout, "")

    def test_calendar_marks_the_days_and_lists_the_months_messages(self):
        result = self.home.run("calendar", "--month", "2025-12")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout, "\n".join([
            "   December 2025",
            "Su Mo Tu We Th Fr Sa",
            "    1* 2  3  4  5  6",
            " 7  8* 9 10 11 12 13",
            "14 15*16 17 18 19 20",
            "21 22*23 24*25*26*27",
            "28 29*30 31",
            "",
            "2\t\tRent\t\t1",
            "3\t\tBell^G and^[[2J escape^H\t\t24, 25, 26",
            "4\t\tSkip this Monday\t\t8, 15, 22, 29",
            "1\tBOB, ALICE\tStaff meeting\tAt 09:30 AM\t1, 8, 15, 22, 29",
        ]) + "\n")
        # A month that starts on a Sunday, and one with nothing in it for nobody.
        february = self.home.run("calendar", "--month", "2026-02", "--login", "")
        self.assertEqual(february.stdout.splitlines()[:3],
                         ["   February 2026", "Su Mo Tu We Th Fr Sa", " 1* 2* 3  4  5  6  7"])
        for bad in ("2025-13", "2025-1", "10000-01"):
            with self.subTest(bad):
                self.assertEqual(self.home.run("calendar", "--month", bad).returncode, 2)

    def test_list_for_status_bars(self):
        as_json = self.home.run("list", "--format", "json", "--from", "2025-12-22")
        self.assertEqual(as_json.returncode, 0, as_json.stderr)
        self.assertEqual(json.loads(as_json.stdout), {
            "date": "2025-12-22", "login": "BOB", "messages": [
                {"number": 1, "addressees": "BOB, ALICE", "text": "Staff meeting",
                 "timeFrame": "At 09:30 AM"}]})
        cases = [
            # date, login, the one line
            ("2025-12-24", "bob", {"text": "1", "tooltip": "Bell^G and^[[2J escape^H",
                                   "class": "active"}),
            ("2025-12-23", "alice", {"text": "1", "tooltip": "ALICE: Not for Bob",
                                     "class": "active"}),
            ("2025-12-27", "bob", {"text": "0", "tooltip": "", "class": "none"}),
        ]
        for date, login, expected in cases:
            with self.subTest(date):
                result = self.home.run("list", "--format", "waybar", "--date", date, "--login",
                                       login)
                # A status bar hides a module whose script fails: 0 even with none.
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(len(result.stdout.splitlines()), 1)
                self.assertEqual(json.loads(result.stdout), expected)
        markup = Home([message("Tea & <cake>", to="BOB", at="04:00 PM")])
        result = markup.run("list", "--format", "waybar", "--login", "bob")
        self.assertEqual(json.loads(result.stdout)["tooltip"],
                         "BOB: Tea &amp; &lt;cake&gt; (At 04:00 PM)")
        markup.close()

    def test_control_characters_never_reach_the_terminal(self):
        raw = Home([message("a\x00b\x1b]0;title\x07c\x7fd\u0090e\tf\r\ng", to="B\x1bOB")])
        for args in (["list", "--login", "b\x1bob"], ["next", "--count", "1"],
                     ["agenda", "--days", "1", "--login", "b\x1bob"]):
            with self.subTest(args[0]):
                result = raw.run(*args)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertIn("B^[OB\ta^@b^[]0;title^Gc^?d e f g", result.stdout)
                self.assertFalse(any(ord(c) < 32 and c not in "\t\n" for c in result.stdout),
                                 result.stdout)
        raw.close()


class ConventionsTest(unittest.TestCase):
    def test_options_named_alike_in_every_subcommand(self):
        home = Home([message("Monday only", days=(MON,)), message("For Bob", to="BOB"),
                     message("For Alice", to="ALICE")])
        # --date is kept for list beside --from.
        self.assertEqual(home.run("list", "--date", "2025-03-10", "--login", "bob").stdout,
                         home.run("list", "--from", "2025-03-10", "--login", "bob").stdout)
        # --login= and --login '' are nobody, even with a stored login.
        for args in (["--login="], ["--login", ""]):
            with self.subTest(args):
                result = home.run("list", "--from", "2025-03-10", *args)
                self.assertEqual([line[0] for line in lines(result)], ["1"])
        # next --login: that person's messages in the checker's order; without, every one.
        bob = home.run("next", "--from", "2025-03-10", "--count", "1", "--login", "bob")
        self.assertEqual([line[0] for line in lines(bob)], ["1", "2"])
        every = home.run("next", "--from", "2025-03-10", "--count", "1")
        self.assertEqual([line[0] for line in lines(every)], ["1", "2", "3"])
        home.close()

    def test_each_help_tells_its_columns(self):
        home = Home([])
        for command, words in [("list", ["Columns", "waybar", "suspended"]),
                               ("next", ["Columns", "never", "suspended"]),
                               ("agenda", ["Columns", "date"]),
                               ("calendar", ["grid", "*"]),
                               ("export", ["json", "ics", "event"]),
                               ("import", ["Tarnwick.Rec.bak", "editor"])]:
            with self.subTest(command):
                result = home.run(command, "--help")
                self.assertEqual(result.returncode, 0)
                for word in words:
                    self.assertIn(word, result.stdout)
        home.close()

    def test_the_manual_page_tells_every_subcommand_and_option(self):
        """What --help lists has its place in the manual page, so that the page cannot fall
        behind the program."""
        with open(MANUAL) as f:
            page = f.read().replace("\\-", "-")
        home = Home([])
        top = home.run("--help").stdout
        general, subcommands = top.split("Subcommands:")
        names = re.findall(r"^  (\w+) ", subcommands, re.M)
        self.assertIn("import", names)
        for option in set(re.findall(r"--[a-z]+", general)):
            self.assertIn(option, page.split(".SH SUBCOMMANDS")[0])
        for name in names:
            with self.subTest(name):
                self.assertTrue(".SS " + name + "\n" in page, "no section for " + name)
                after = page.split(".SS " + name + "\n")[1]
                section = re.split(r"^\.S[SH] ", after, flags=re.M)[0]
                options = set(re.findall(r"--[a-z]+", home.run(name, "--help").stdout))
                self.assertIn("--format" if name in ("export", "import") else "--login", options)
                for option in options - {"--help"}:
                    self.assertIn(option, section)
        home.close()

    def test_a_link_to_the_program_finds_its_home(self):
        """With no settings at all, ~/.local/bin/tarnwick is a link into the home."""
        home = Home([message("Found through the link")])
        program = shutil.copy(CLI, home.path)
        open(os.path.join(home.path, "Wardell.EXE"), "w").close()
        bin_dir = os.path.join(home._dir.name, ".local", "bin")
        os.makedirs(bin_dir)
        os.symlink(program, os.path.join(bin_dir, "tarnwick"))
        result = home.run("list", home=False, user=[os.path.join(bin_dir, "tarnwick")])
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("Found through the link", result.stdout)
        home.close()

    def test_no_home_folder_is_an_error(self):
        home = Home([])
        result = home.run("--home", "/nonexistent/folder", "list", home=False)
        self.assertEqual(result.returncode, 2)
        self.assertIn("/nonexistent/folder", result.stderr)
        home.close()


class OutputFileTest(unittest.TestCase):
    def test_output_replaces_the_file_whole(self):
        home = Home([message("Daily")])
        target = os.path.join(home._dir.name, "tarnwick.ics")
        with open(target, "w") as f:
            f.write("the old calendar")
        os.chmod(target, 0o640)
        old_inode = os.stat(target).st_ino
        result = home.run("export", "--format", "ics", "--from", "2025-03-01", "--days", "3",
                          "--output", target)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout, "")
        with open(target, newline="") as f:
            [event] = icalendar.Calendar.from_ical(f.read()).walk("VEVENT")
        self.assertEqual(event["SUMMARY"], "Daily")
        info = os.stat(target)
        self.assertNotEqual(info.st_ino, old_inode, "written in place, not renamed over")
        self.assertEqual(info.st_mode & 0o777, 0o640)
        # A deleted message is gone from the next export.
        home.write([])
        home.run("export", "--format", "ics", "--output", target)
        with open(target) as f:
            self.assertNotIn("VEVENT", f.read())
        self.assertEqual(os.listdir(home._dir.name).count("tarnwick.ics"), 1)
        self.assertFalse([n for n in os.listdir(home._dir.name) if n.startswith(".tarnwick")])
        home.close()

    def test_a_failed_write_leaves_the_old_file(self):
        home = Home([message("Daily")])
        folder = os.path.join(home._dir.name, "ro")
        os.makedirs(folder)
        target = os.path.join(folder, "out.json")
        with open(target, "w") as f:
            f.write("old")
        os.chmod(folder, 0o555)
        as_user = []
        if os.geteuid() == 0:
            program = shutil.copy(CLI, home._dir.name)
            os.chmod(home._dir.name, 0o755)
            as_user = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", program]
            os.chmod(home.rec, 0o644)
            os.chmod(home.path, 0o755)
        result = home.run("export", "--format", "json", "--output", target, user=as_user)
        os.chmod(folder, 0o755)
        self.assertEqual(result.returncode, 2)
        self.assertIn(folder, result.stderr)
        with open(target) as f:
            self.assertEqual(f.read(), "old")
        self.assertEqual(os.listdir(folder), ["out.json"])
        home.close()


class ImportTest(unittest.TestCase):
    MESSAGES = [
        dict(message("Café – naïve €\r\nSecond line", "1*/0*/2*", "12/31/**", to="JOÉ, BOB",
                     suspend=True, at="07:05 PM", days=(SUN, WED, SAT)),
             TimeOfDay=[-1, 0, -1, 0, -1, 0, -1, -1], Checkmarks=[1, 0, 0, 1, 1]),
        message("x" * 200, single=True, start="02/29/**"),
        message("", start="", end=""),
    ]

    def export_json(self, home):
        result = home.run("export", "--format", "json")
        self.assertEqual(result.returncode, 0, result.stderr)
        return result.stdout

    def write_export(self, home, document):
        path = os.path.join(home._dir.name, "export.json")
        with open(path, "w") as f:
            f.write(document if isinstance(document, str) else json.dumps(document))
        return path

    def test_round_trip_keeps_a_backup_and_replaces_the_file(self):
        source = Home(self.MESSAGES)
        exported = self.export_json(source)
        target = Home([message("Old one"), message("Old two")])
        with open(target.rec, "rb") as f:
            old_bytes = f.read()
        old_inode = os.stat(target.rec).st_ino
        result = target.run("import", "--format", "json", self.write_export(target, exported))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("imported 3 messages", result.stdout)
        self.assertEqual(self.export_json(target), exported)
        with open(target.rec + ".bak", "rb") as f:
            self.assertEqual(f.read(), old_bytes)
        self.assertNotEqual(os.stat(target.rec).st_ino, old_inode)
        self.assertEqual(sorted(os.listdir(target.path)), ["Tarnwick.Rec", "Tarnwick.Rec.bak"])
        # --append adds after the messages there; standard input works too.
        appended = subprocess.run(
            [CLI, "--home", target.path, "import", "--format", "json", "--append", "-"],
            input=json.dumps({"messages": [message("Added")]}), capture_output=True,
            text=True, env={"PATH": "/usr/bin:/bin", "HOME": target._dir.name,
                            "XDG_CONFIG_HOME": target.config})
        self.assertEqual(appended.returncode, 0, appended.stderr)
        bodies = [m["Body"] for m in json.loads(self.export_json(target))["messages"]]
        self.assertEqual(bodies, [m["Body"] for m in self.MESSAGES] + ["Added"])
        source.close()
        target.close()

    def test_first_import_into_a_home_without_a_file(self):
        home = Home()
        result = home.run("import", "--format", "json",
                          self.write_export(home, {"count": 1, "messages": [message("First")]}))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("imported 1 message into", result.stdout)
        self.assertEqual(lines(home.run("list"))[0][2], "First")
        self.assertFalse(os.path.exists(home.rec + ".bak"))
        home.close()

    def test_refuses_what_the_record_cannot_hold_and_writes_nothing(self):
        good = message("Fine")
        cases = [
            # name, document, words the error must hold
            ("not JSON", "{", ["not a JSON document"]),
            ("no list", {"count": 0}, ["messages"]),
            ("count cut short", {"count": 3, "messages": [good]}, ["counts 3", "holds 1"]),
            ("text too long", {"messages": [good, dict(good, Body="y" * 301)]},
             ["message 2", '"Body"', "301", "300"]),
            ("no code-page form", {"messages": [dict(good, ToWhom="☃")]},
             ["message 1", '"ToWhom"', "cannot store"]),
            ("date too long", {"messages": [dict(good, StartDate="01/01/2025")]},
             ["message 1", '"StartDate"', "8"]),
            ("byte out of range", {"messages": [dict(good, SuspendCount=256)]},
             ["message 1", '"SuspendCount"', "0 to 255"]),
            ("option out of range", {"messages": [dict(good, TimeOfDay=[0] * 7 + [40000])]},
             ["message 1", '"TimeOfDay"', "-32768 to 32767"]),
            ("too few check boxes", {"messages": [dict(good, Checkmarks=[0, 0, 0, 0])]},
             ["message 1", '"Checkmarks"', "5"]),
            ("a text for a number", {"messages": [dict(good, DayOfWeek=["1"] * 8)]},
             ["message 1", '"DayOfWeek"']),
            ("a field missing", {"messages": [{k: v for k, v in good.items() if k != "EndDate"}]},
             ["message 1", '"EndDate"', "missing"]),
            ("not an object", {"messages": [good, 5]}, ["message 2"]),
        ]
        for name, document, words in cases:
            with self.subTest(name):
                home = Home([message("Kept")])
                before = home.snapshot()
                listing = sorted(os.listdir(home.path))
                result = home.run("import", "--format", "json", self.write_export(home, document))
                self.assertEqual(result.returncode, 2, result.stdout)
                self.assertEqual(result.stdout, "")
                self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
                for word in words:
                    self.assertIn(word, result.stderr)
                self.assertEqual(home.snapshot(), before)
                self.assertEqual(sorted(os.listdir(home.path)), listing)
                home.close()

    def test_refused_while_an_editor_has_the_file(self):
        """In its own home, and from another home whose message file is a link to it."""
        editor = os.environ.get("SCRIBBET")
        if not editor:
            self.skipTest("the editor is not built")
        for through_link in (False, True):
            with self.subTest(through_link=through_link):
                self.refused_while_editing(editor, through_link)

    def refused_while_editing(self, editor, through_link):
        home = Home([message("Being edited")])
        other = Home()
        if through_link:
            os.symlink(home.rec, other.rec)
        importer = other if through_link else home
        shutil.copy(editor, home.path)
        runtime = tempfile.mkdtemp()
        process = subprocess.Popen(
            [os.path.join(home.path, os.path.basename(editor))], cwd=home.path,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            env={"PATH": "/usr/bin:/bin", "HOME": home._dir.name,
                 "XDG_CONFIG_HOME": home.config, "XDG_RUNTIME_DIR": runtime,
                 "QT_QPA_PLATFORM": "offscreen"})
        try:
            deadline = time.monotonic() + 20
            while not self.editor_locks(home.rec):
                self.assertIsNone(process.poll(), "the editor ended")
                self.assertLess(time.monotonic(), deadline, "the editor took no lock")
                time.sleep(0.05)
            before = home.snapshot()
            path = self.write_export(importer, {"messages": [message("Would replace")]})
            result = importer.run("import", "--format", "json", path)
            self.assertEqual(result.returncode, 2)
            self.assertIn("editor", result.stderr)
            self.assertEqual(home.snapshot(), before)
            self.assertTrue(os.path.islink(other.rec) or not through_link)
            self.assertFalse(os.path.exists(importer.rec + ".bak"))
        finally:
            process.terminate()
            process.wait(timeout=20)
            shutil.rmtree(runtime)
        # Once it has ended, the import goes through.
        result = importer.run("import", "--format", "json", path)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("Would replace", home.run("list").stdout)
        home.close()
        other.close()

    @staticmethod
    def editor_locks(path):
        """The editor's lock on the message file itself, held for its whole run on a byte of
        its own far past the data."""
        with open(path, "rb") as f:
            probe = struct.pack("@hhqqi4x", fcntl.F_WRLCK, os.SEEK_SET, 1 << 40, 1, 0)
            answer = fcntl.fcntl(f, fcntl.F_OFD_GETLK, probe)
        return struct.unpack("@hhqqi4x", answer)[0] != fcntl.F_UNLCK


# A varied file: every shape of frame the suite meets, and some it never should.
VARIED = [
    message("Every day"),
    message("Bob's Mondays", days=(MON,), to="BOB"),
    message("Early Mondays", "**/01/**", "**/10/**", days=(MON,)),
    message("Christmas", "12/25/**", single=True),
    message("Leap day", "02/29/**", single=True),
    message("Start after end", "**/25/**", "**/05/**"),
    message("June 2025 workdays", "06/01/25", "06/30/25", days=(MON, TUE, WED, THU, FRI)),
    message("Skip this Monday", days=(MON,), suspend=True),
    message("Suspended for good", single=True, suspend=True),
    message("Suspended, then past", "03/01/25", "03/20/25", suspend=True),
    message("Year end", "12/20/**", "12/31/**", days=(SAT, SUN)),
    message("Odd digits", "*5/1*/2*", "*6/2*/2*"),
    message("Call", days=(TUE, THU), at="02:15 PM", to="BOB, ALICE"),
    dict(message("Night shift", days=(FRI,), to="ALICE, BOB"), Checkmarks=[0, 0, 0, 0, 1],
         StartTime="10:00 PM", EndTime="02:00 AM"),
    message("First nine months", "0*/**/**", single=True),
    message("Mid-month", "**/03/*6", "**/25/2*"),
    message("Ninths", "**/*9/25", "0*/1*/**"),
    message("No such day", "02/30/**", single=True),
    dict(message("Unknown kind"), Checkmarks=[0, 2, 0, 0, 0]),
    message("Alice only", to="ALICE"),
    message("Morning", days=(SUN,), time_of_day=(1, 5)),
]


class AgreementTest(unittest.TestCase):
    """agenda, next and the calendar's events against list, for every day of two years."""
    FIRST = datetime.date(2025, 3, 1)
    DAYS = 731

    def test_every_day_of_two_years(self):
        home = Home(VARIED, settings="[Startup]\nLogin=BOB\n")
        last = self.FIRST + datetime.timedelta(days=self.DAYS - 1)
        suspended = {str(i + 1) for i, m in enumerate(VARIED) if m["Checkmarks"][3] == 1}
        listed, agenda = {}, {}
        for day in range(self.DAYS):
            date = self.FIRST + datetime.timedelta(days=day)
            listed[date] = [line[0] for line in lines(home.run("list", "--date", str(date)))]
        for date, number, *_ in lines(home.run("agenda", "--from", str(self.FIRST), "--days",
                                               str(self.DAYS))):
            agenda.setdefault(datetime.date.fromisoformat(date), []).append(number)
        # list reads the file as it stands, suspensions included; the others assume a check
        # every day, which ends them.
        for date, numbers in listed.items():
            self.assertFalse(suspended & set(numbers), date)
            self.assertEqual([n for n in agenda.get(date, []) if n not in suspended], numbers,
                             date)
        self.assertGreater(sum(len(n) for n in listed.values()), 1500)

        def per_message(rows):
            return {row[0]: [d for d in next_days(row[3]) if d <= last] for row in rows}
        bob = per_message(lines(home.run("next", "--from", str(self.FIRST), "--count", "3660",
                                         "--login", "bob")))
        for number, days in bob.items():
            self.assertEqual(days, sorted(d for d, n in agenda.items() if number in n), number)
        every = per_message(lines(home.run("next", "--from", str(self.FIRST), "--count",
                                           "3660")))
        self.assertEqual(len(every), len(VARIED))
        self.assertTrue(every["8"] and every["10"] == [] and every["9"] == [])

        ics = home.run("export", "--format", "ics", "--from", str(self.FIRST), "--days",
                       str(self.DAYS))
        events = {str(e["SUMMARY"]): e for e in icalendar.Calendar.from_ical(ics.stdout)
                  .walk("VEVENT")}
        for number, days in every.items():
            body = VARIED[int(number) - 1]["Body"]
            if not days:
                self.assertNotIn(body, events)
                continue
            self.assertEqual(sorted(event_days(events[body])), days, body)
        kinds = {k for e in events.values() for k in ("RRULE", "RDATE", "EXDATE") if k in e}
        self.assertEqual(kinds, {"RRULE", "RDATE", "EXDATE"})
        home.close()


class CalendarClientTest(unittest.TestCase):
    def test_khal_imports_and_lists_the_events(self):
        if not shutil.which("khal"):
            self.skipTest("khal is not installed")
        home = Home(VARIED)
        scratch = home._dir.name
        ics = os.path.join(scratch, "tarnwick.ics")
        result = home.run("export", "--format", "ics", "--from", "2025-12-01", "--days", "62",
                          "--output", ics)
        self.assertEqual(result.returncode, 0, result.stderr)
        config = os.path.join(scratch, "khal.conf")
        with open(config, "w") as f:
            f.write("[calendars]\n[[tarnwick]]\npath = %s\ntype = calendar\n"
                    "[locale]\ntimeformat = %%H:%%M\ndateformat = %%Y-%%m-%%d\n"
                    "longdateformat = %%Y-%%m-%%d\ndatetimeformat = %%Y-%%m-%%d %%H:%%M\n"
                    "longdatetimeformat = %%Y-%%m-%%d %%H:%%M\n"
                    "local_timezone = Europe/Berlin\ndefault_timezone = Europe/Berlin\n"
                    "[sqlite]\npath = %s\n" % (os.path.join(scratch, "calendar"),
                                                 os.path.join(scratch, "khal.db")))
        os.makedirs(os.path.join(scratch, "calendar"))
        env = {"PATH": "/usr/bin:/bin", "HOME": scratch, "LANG": "C.UTF-8",
               "XDG_CONFIG_HOME": os.path.join(scratch, "xdg")}
        khal = ["khal", "-c", config]
        imported = subprocess.run(khal + ["import", "--batch", "-a", "tarnwick", ics], env=env,
                                  capture_output=True, text=True)
        self.assertEqual(imported.returncode, 0, imported.stderr)
        listed = subprocess.run(
            khal + ["list", "--format", "{start}\t{title}", "--day-format", "",
                    "2025-12-01", "2026-01-31"], env=env, capture_output=True, text=True)
        self.assertEqual(listed.returncode, 0, listed.stderr)
        # An event past midnight is listed under both its days, by its start.
        got = {tuple(line.split("\t")) for line in listed.stdout.splitlines() if line}
        expected = []
        last = datetime.date(2026, 1, 31)
        for number, _, body, dates, *_ in lines(home.run("next", "--from", "2025-12-01",
                                                         "--count", "100")):
            m = VARIED[int(number) - 1]
            at = {"02:15 PM": " 14:15"}.get(m["StartTime"]) if m["Checkmarks"][4] else None
            if m["Body"] == "Night shift":
                at = " 22:00"
            for d in next_days(dates):
                if d <= last:
                    expected.append((str(d) + (at or ""), body))
        self.assertEqual(got, set(expected))
        self.assertGreater(len(expected), 150)
        home.close()


if __name__ == "__main__":
    unittest.main(verbosity=2)
