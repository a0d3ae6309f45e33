#!/usr/bin/env python3
"""The command-line companion run as a user runs it: real message files written through the
suite's record file, fixed dates, and its output, exit status and the file checked after."""

import datetime
import fcntl
import hashlib
import json
import os
import shutil
import struct
import subprocess
import tempfile
import unittest

import icalendar
from dateutil import rrule

CLI = os.environ["TARNWICK_CLI"]
WRITER = os.environ["CLI_FIXTURE_WRITER"]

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
        self.assertNotIn("10000", result.stdout)
        nexts = home.run("next", "--from", "9999-12-30")
        self.assertEqual(lines_of(nexts)[0][3], "Thu 9999-12-30, Fri 9999-12-31")
        single = Home([message("Only the last", "12/31/99", single=True)])
        result = single.run("export", "--format", "ics", "--from", "9999-12-31", "--days", "3")
        self.assertIn("DURATION:P1D", result.stdout.splitlines())
        self.assertNotIn("10000", result.stdout)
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


if __name__ == "__main__":
    unittest.main(verbosity=2)
