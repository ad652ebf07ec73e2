#!/usr/bin/env python3
"""Writes docs/levels.md: one row per level file (name, idea, objects, enemies, weapons) with the
figures of a `ragfall levels report --csv FILE` run beside them.

    python3 scripts/levels/document.py --report report.csv [--seeds-note "20 seeds"]
"""
import argparse
import csv
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
ENEMY_KINDS = {"Enemy", "EnemySpawner", "CrashingEnemySpawner"}


def describe(path):
    d = json.load(open(path))
    objects, weapons = {}, []
    enemies = len(d.get("enemies", []))
    spawned = 0
    for c in d["course"]:
        kind = c["prefab"]
        if kind == "WeaponPickup":
            weapons.append(c.get("kind", "?"))
            continue
        if kind == "Enemy":
            enemies += 1
            continue
        if kind == "EnemySpawner":
            spawned += c.get("count", 3)
            continue
        if kind == "CrashingEnemySpawner":
            spawned += 1
        label = kind if kind not in ("Laser", "ThickLaser") else "%s (%s)" % (kind, c.get("type", "break"))
        objects[label] = objects.get(label, 0) + 1
    name = d.get("name", os.path.basename(path))
    height = d["launch"]["position"][1] - d.get("finish", {}).get("height", -67)
    return {
        "name": name.split(": ", 1)[-1],
        "idea": d.get("comment", ""),
        "objects": ", ".join("%s %d" % (k, v) for k, v in sorted(objects.items())),
        "enemies": "%d standing%s" % (enemies, ", %d dropped" % spawned if spawned else ""),
        "weapons": ", ".join(weapons) or "-",
        "height": "%.0f m" % height,
        "push": "start button" if d["GameSettings"]["AutoPush"] else "touch aim",
    }


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--report", help="CSV written by ragfall levels report --csv")
    ap.add_argument("--seeds-note", default="")
    args = ap.parse_args()
    figures = {}
    if args.report:
        for row in csv.DictReader(open(args.report)):
            figures[int(row["level"])] = row
    out = ["# The levels", "",
           "Every level is a hand-made file in `assets/levels/`: levels 4 and 9 to 40 are written by",
           "`scripts/levels/design.py`, one function per level; levels 1 to 3, 5 to 8 and \"Bonus 1\" by hand.",
           "`ragfall levels picture N --out FILE.png` draws one from the side and from above;",
           "`ragfall levels report --seeds 20` plays each with the autoplay bot (`scripts/levels-report.sh`).",
           "Breaks, coins and seconds are medians over the winning seeds of the report" +
           (" (%s)." % args.seeds_note if args.seeds_note else "."), "",
           "| level | name | idea | launch | height | objects | enemies | weapons | won | breaks, expected (range) | coins | seconds |",
           "|---|---|---|---|---|---|---|---|---|---|---|---|"]
    for n in range(1, 41):
        path = os.path.join(ROOT, "assets", "levels", "level%d.json" % n)
        if not os.path.exists(path):
            out.append("| %d | (missing) | | | | | | | | | | |" % n)
            continue
        d = describe(path)
        f = figures.get(n)
        won = "%s/%s" % (f["won"], f["seeds"]) if f else "-"
        breaks = "%s (%s-%s)" % (f["breaks_median"], f["breaks_min"], f["breaks_max"]) if f else "-"
        out.append("| %d | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |" % (
            n, d["name"], d["idea"], d["push"], d["height"], d["objects"], d["enemies"], d["weapons"], won, breaks,
            f["coins_median"] if f else "-", f["seconds_median"] if f else "-"))
    b = describe(os.path.join(ROOT, "assets", "levels", "bonus1.json"))
    out += ["", "\"Bonus 1\": %s — %s Objects: %s." % (b["name"], b["idea"], b["objects"]), ""]
    with open(os.path.join(ROOT, "docs", "levels.md"), "w") as f:
        f.write("\n".join(out))
    print(os.path.join(ROOT, "docs", "levels.md"))


if __name__ == "__main__":
    main()
