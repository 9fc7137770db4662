#!/usr/bin/env python3
"""Names every test that was skipped, one a line, with why: the tests ctest did not run (from its JUnit report),
and the functions or data rows a window test program skipped itself (Qt Test's "SKIP   :" lines), found in that
report and in the desktop pass's lines.

    skipped-tests.py JUNIT.xml [DESKTOP_SKIP_LINES]
"""
import re
import sys
import xml.etree.ElementTree as ET

QT_SKIP = re.compile(r"^SKIP\s+: (\S+?\(.*?\)) (.*)$")


def reason(output):
    """Why a test ctest did not run skipped itself: GoogleTest's message after "Skipped", else the last line it
    printed (a script's own words before its exit status 77)."""
    lines = [line.strip() for line in output.splitlines() if line.strip()]
    for i, line in enumerate(lines):
        if line.endswith(": Skipped"):
            words = []
            for after in lines[i + 1:]:
                if after.startswith("[  SKIPPED ]") or after.startswith("Google Test trace:"):
                    break
                words.append(after)
            if words:
                return " ".join(words)
    return lines[-1] if lines else "(it gave no reason)"


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    found = []
    for case in ET.parse(sys.argv[1]).getroot().iter("testcase"):
        output = case.findtext("system-out") or ""
        if case.get("status") == "notrun":
            found.append("%s: %s" % (case.get("name"), reason(output)))
        for line in output.splitlines():
            match = QT_SKIP.match(line)
            if match:
                found.append("%s: %s" % match.groups())
    if len(sys.argv) > 2:
        with open(sys.argv[2], encoding="utf-8", errors="replace") as lines:
            for line in lines:
                match = QT_SKIP.match(line.rstrip("\n"))
                if match:
                    found.append("%s on the desktop: %s" % match.groups())
    for line in found:
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main())
