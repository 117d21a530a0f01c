#!/usr/bin/env python3
"""The level curve's targets, measured: sweeps of the median aiming player (aim:0.5) and of the
bot over seeds 1..16, their tables by band, and each target with its figure and PASS or FAIL.

    scripts/balance.py [--assets DIR] [--seeds A..B] [--jobs N] [--binary PATH]

Exit status 0 when every target holds, 1 when one does not, 2 on a failed run."""

import argparse
import json
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


def sweep(binary, player, levels, args):
    cmd = [binary, "sim", "--player", player, "--levels", str(levels), "--seeds", args.seeds, "--quiet"]
    if args.assets:
        cmd += ["--assets", args.assets]
    if args.jobs:
        cmd += ["--jobs", str(args.jobs)]
    text = subprocess.run(cmd, capture_output=True, text=True)
    table = subprocess.run(cmd + ["--json"], capture_output=True, text=True)
    if text.returncode != 0 or table.returncode != 0:
        sys.stderr.write(text.stdout + text.stderr + table.stderr)
        sys.exit(2)
    return text.stdout, json.loads(table.stdout.strip().splitlines()[-1])["a"]


def bands_between(table, first, last):
    return [b for b in table["bands"] if b["first_level"] >= first and b["last_level"] <= last]


def boss_levels(last):
    return range(5, last + 1, 10)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--assets", default="")
    parser.add_argument("--seeds", default="1..16")
    parser.add_argument("--jobs", type=int, default=0)
    parser.add_argument("--binary", default=str(ROOT / "build" / "app" / "skarrow"))
    args = parser.parse_args()

    # Enough plays to reach level 100: the aiming player needs few tries, the bot up to 600.
    aim_text, aim = sweep(args.binary, "aim:0.5", 200, args)
    bot_text, bot = sweep(args.binary, "bot", 600, args)
    print(aim_text)
    print(bot_text)

    checks = []

    def check(name, value, ok, shown):
        checks.append((name, shown.format(value), ok))

    first = bands_between(aim, 1, 10)
    check("aim:0.5 levels 1-10 won at the first try >= 95%", first[0]["first_try_wins"] if first else 0,
          bool(first) and first[0]["first_try_wins"] >= 0.95, "{:.0%}")
    normal = bands_between(aim, 11, 100)
    levels = sum(b["normal_levels"] for b in normal)
    wins = sum(b["normal_first_try_wins"] * b["normal_levels"] for b in normal)
    share = wins / levels if levels else 0
    check("aim:0.5 normal levels 11-100 won at the first try 80-95%", share, 0.80 <= share <= 0.95, "{:.0%}")
    bosses = bands_between(aim, 1, 100)
    boss_count = sum(b["boss_levels"] for b in bosses)
    boss_first = sum(b["boss_first_try_wins"] * b["boss_levels"] for b in bosses) / boss_count if boss_count else 0
    check("aim:0.5 bosses won at the first try 35-65%", boss_first, 0.35 <= boss_first <= 0.65, "{:.0%}")
    tries = aim["tries_by_level"]
    boss_tries = [tries[l - 1] for l in boss_levels(100) if l - 1 < len(tries)]
    mean = sum(boss_tries) / len(boss_tries) if boss_tries else 99
    check("aim:0.5 boss tries <= 3 on average", mean, mean <= 3, "{:.2f}")
    worst = max(boss_tries) if boss_tries else 99
    check("aim:0.5 no boss above 6 tries on average", worst, worst <= 6, "{:.2f}")

    last = bands_between(bot, 91, 100)
    games = int(args.seeds.split("..")[-1]) - int(args.seeds.split("..")[0]) + 1
    cleared = last[0]["games_cleared"] if last else 0
    most = last[0]["max_plays_to_clear"] if last else 0
    check("bot clears levels 1-100 in at most 600 plays (every game)", "{} of {} games, at most {} plays".format(cleared, games, most),
          cleared == games and most <= 600, "{}")
    tries = bot["tries_by_level"]
    boss_tries = [tries[l - 1] for l in boss_levels(100) if l - 1 < len(tries)]
    worst = max(boss_tries) if boss_tries else 99
    check("bot: no boss above 30 tries on average", worst, worst <= 30, "{:.2f}")
    for name, table in (("aim:0.5", aim), ("bot", bot)):
        check(name + ": gold from won levels >= half of all gold", table["gold_from_won_share"],
              table["gold_from_won_share"] >= 0.5, "{:.0%}")

    for name, shown, ok in checks:
        print("{}  {:<62} {}".format("PASS" if ok else "FAIL", name, shown))
    sys.exit(0 if all(ok for _, _, ok in checks) else 1)


if __name__ == "__main__":
    main()
