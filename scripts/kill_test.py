#!/usr/bin/env python3
"""Kills `skarrow sim` with SIGKILL at random moments, over and over, on one data folder, and
checks after every kill that the store still opens whole (nothing kept aside as unreadable, no
load error) and that no level was lost but the one in progress.

The progress line of a terminal (a pseudo-terminal here) says the level reached after each
saved level; the next run must start at least there.

Usage: scripts/kill_test.py [--kills 300] [--seed 1] [--binary build/app/skarrow]
"""
import argparse
import json
import os
import pty
import random
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

PROGRESS = re.compile(rb"at level (\d+)")


def killed_run(binary, data, seed, after):
    """Starts a sim and SIGKILLs it `after` seconds later; the last level it reported saved."""
    pid, fd = pty.fork()
    if pid == 0:
        os.execv(binary, [binary, "sim", "--data-dir", data, "--levels", "100000", "--seed", str(seed)])
    deadline = time.monotonic() + after
    last, buffer = None, b""
    while True:
        left = deadline - time.monotonic()
        if left <= 0:
            break
        ready, _, _ = select.select([fd], [], [], left)
        if not ready:
            continue
        try:
            chunk = os.read(fd, 4096)
        except OSError:
            break
        if not chunk:
            break
        buffer = (buffer + chunk)[-4096:]
        found = PROGRESS.findall(buffer)
        if found:
            last = int(found[-1])
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
    os.close(fd)
    return last


def check_run(binary, data):
    """One level on the folder: where the stored record stands, and what the start-up said."""
    r = subprocess.run([binary, "sim", "--data-dir", data, "--levels", "1", "--json"],
                       capture_output=True, text=True, timeout=120)
    summary = None
    for line in r.stdout.splitlines():
        if line.startswith("{"):
            summary = json.loads(line)
    return r.returncode, summary, r.stderr


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap = argparse.ArgumentParser()
    ap.add_argument("--kills", type=int, default=300)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--binary", default=os.path.join(root, "build", "app", "skarrow"))
    ap.add_argument("--max-after", type=float, default=2.0, help="latest kill, in seconds after the start")
    args = ap.parse_args()
    rng = random.Random(args.seed)
    data = tempfile.mkdtemp(prefix="skarrow-kill-test-")
    failures = []
    try:
        code, summary, err = check_run(args.binary, data)
        if code != 0 or not summary:
            print(f"the first run failed ({code}): {err}", file=sys.stderr)
            return 1
        floor = summary["level_reached"]
        reported_total = 0
        for i in range(1, args.kills + 1):
            after = rng.uniform(0.02, args.max_after)
            reported = killed_run(args.binary, data, rng.randrange(1, 1 << 30), after)
            if reported is not None:
                reported_total += 1
                floor = max(floor, reported)
            code, summary, err = check_run(args.binary, data)
            aside = [n for n in os.listdir(data) if "unreadable" in n]
            problems = []
            if code != 0 or not summary:
                problems.append(f"the run after the kill failed with status {code}")
            if aside:
                problems.append(f"kept aside as unreadable: {aside}")
            if "load data error" in err or "could not be read" in err:
                problems.append("the start-up reported: " + err.strip().splitlines()[-1])
            if summary and summary["level_start"] < floor:
                problems.append(f"level {summary['level_start']} after the kill, {floor} was saved before it")
            if problems:
                failures.append((i, after, problems))
                print(f"kill {i} at {after:.2f} s: " + "; ".join(problems), flush=True)
            if summary:
                floor = summary["level_reached"]
            if i % 25 == 0 or i == args.kills:
                print(f"{i} kills, {len(failures)} failures, at level {floor}", flush=True)
        print(f"done: {args.kills} SIGKILLs of sim at random moments up to {args.max_after} s on one folder; "
              f"{len(failures)} failures; {reported_total} kills came after a reported save; level {floor}")
        return 1 if failures else 0
    finally:
        shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
