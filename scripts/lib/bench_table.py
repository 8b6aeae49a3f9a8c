#!/usr/bin/env python3
"""Prints the speed goals of bench/goals.txt against the figures of one run of the benchmarks.

    bench_table.py GOALS RESULT.json...

The results are the files that Google Benchmark writes with --benchmark_out. The table is in Markdown.
"""
import json
import re
import sys

TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
SUFFIX = re.compile(r"/(real_time|manual_time|iterations:\d+|repeats:\d+)")


def load(files):
    """Every row by its plain name: its time in ms, its counters, or its error."""
    rows = {}
    for file in files:
        try:
            with open(file, encoding="utf-8") as handle:
                benchmarks = json.load(handle).get("benchmarks", [])
        except (OSError, ValueError):
            continue
        for row in benchmarks:
            if row.get("run_type", "iteration") != "iteration":
                continue
            name = SUFFIX.sub("", row["name"])
            if row.get("error_occurred"):
                rows[name] = {"error": row.get("error_message", "failed")}
                continue
            wall = "/real_time" in row["name"] or "/manual_time" in row["name"]
            scale = TO_MS[row.get("time_unit", "ns")]
            rows[name] = {"time": row["real_time" if wall else "cpu_time"] * scale, "row": row}
    return rows


def figure(rows, reference):
    """The value that `reference` names, or the reason there is none."""
    name, _, counter = reference.partition("@")
    row = rows.get(name)
    if row is None:
        return None, "not run"
    if "error" in row:
        return None, "skipped: " + row["error"]
    if not counter:
        return row["time"], None
    value = row["row"].get(counter)
    return (value, None) if isinstance(value, (int, float)) else (None, "no counter " + counter)


def number(value):
    if value == 0:
        return "0"
    return f"{value:.3g}" if abs(value) < 100 else f"{value:.0f}"


def judge(rows, reference, need):
    """One row of the table: ours, the yardstick or limit, the ratio, the need, and whether it is met."""
    if reference == "-":
        return ["not measured", "", "", need, "not measured"]
    ours, why = figure(rows, reference)
    if ours is None:
        return [why, "", "", need, "not measured"]

    fixed = re.fullmatch(r"(<=|>=)\s*(-?[\d.]+)", need)
    if fixed:
        limit = float(fixed.group(2))
        met = ours <= limit if fixed.group(1) == "<=" else ours >= limit
        ratio = number(ours / limit) if limit else ""
        return [number(ours), f"limit {number(limit)}", ratio, need, "yes" if met else "NO"]

    relative = re.fullmatch(r"<=\s*([\d.]+)\s*x\s*(\S+)", need)
    margin = re.fullmatch(r">=\s*(\S+)\s*-\s*([\d.]+)", need)
    yard_ref = relative.group(2) if relative else margin.group(1) if margin else None
    if yard_ref is None:
        return [number(ours), "", "", need, "cannot read the need"]
    yard, why = figure(rows, yard_ref)
    if yard is None:
        return [number(ours), f"{yard_ref}: {why}", "", need, "not measured"]
    if relative:
        factor = float(relative.group(1))
        met = ours <= factor * yard
        return [number(ours), number(yard), f"{ours / yard:.2f}", f"ratio <= {factor:g}", "yes" if met else "NO"]
    gap = float(margin.group(2))
    return [number(ours), number(yard), f"{ours - yard:+.2f}", f"difference >= -{gap:g}",
            "yes" if ours >= yard - gap else "NO"]


def main():
    goals, *files = sys.argv[1:]
    rows = load(files)
    table = [["Goal", "Ours", "Yardstick", "Ratio", "Need", "Met"]]
    with open(goals, encoding="utf-8") as handle:
        for line in handle:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            goal, reference, need = (part.strip() for part in line.split("|"))
            table.append([goal] + judge(rows, reference, need))
    for i, cells in enumerate(table):
        print("| " + " | ".join(cells) + " |")
        if i == 0:
            print("|" + "---|" * len(cells))
    met = sum(cells[-1] == "yes" for cells in table[1:])
    print(f"\n{met} of {len(table) - 1} goals met.")


if __name__ == "__main__":
    main()
