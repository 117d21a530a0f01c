#!/usr/bin/env python3
"""Resident size of `skarrow sim` as it plays: the size at chosen levels, read from /proc while
the run goes on (the progress line of a terminal tells the level; a pseudo-terminal stands in).

Usage: scripts/sim_memory.py [--levels 2000] [--at 100,1000,2000] [--binary build/app/skarrow]
"""
import argparse
import os
import pty
import re
import select
import sys
import tempfile

def resident_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return None

def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap = argparse.ArgumentParser()
    ap.add_argument("--levels", type=int, default=2000)
    ap.add_argument("--at", default="100,1000,2000")
    ap.add_argument("--binary", default=os.path.join(root, "build", "app", "skarrow"))
    ap.add_argument("--data-dir", default=None)
    args = ap.parse_args()
    marks = sorted(int(x) for x in args.at.split(","))
    data = args.data_dir or tempfile.mkdtemp(prefix="skarrow-sim-memory-")
    marks = [m for m in marks if m <= args.levels]
    # A few levels more than the last mark, so that the run is still going when it is read.
    run_levels = args.levels + 25
    pid, fd = pty.fork()
    if pid == 0:
        os.execv(args.binary, [args.binary, "sim", "--data-dir", data, "--levels", str(run_levels), "--fresh"])
    seen = {}
    buffer = b""
    progress = re.compile(rb"sim: (\d+)/\d+ levels")
    while True:
        ready, _, _ = select.select([fd], [], [], 1.0)
        if not ready:
            continue
        try:
            chunk = os.read(fd, 4096)
        except OSError:
            break
        if not chunk:
            break
        buffer = (buffer + chunk)[-4096:]
        found = progress.findall(buffer)
        if not found:
            continue
        level = int(found[-1])
        for mark in marks:
            if mark not in seen and level >= mark:
                kb = resident_kb(pid)
                if kb is not None:
                    seen[mark] = (level, kb)
                    print(f"level {level:6d}: resident {kb / 1024:.1f} MB", flush=True)
    _, status = os.waitpid(pid, 0)
    if len(seen) >= 2:
        sizes = [kb for _, kb in seen.values()]
        print(f"spread {(max(sizes) - min(sizes)) / 1024:.2f} MB over levels {', '.join(str(l) for l, _ in seen.values())}")
    return 0 if os.waitstatus_to_exitcode(status) == 0 else 1

if __name__ == "__main__":
    sys.exit(main())
