"""Writes clang-tidy's copy of the compilation database: the sources of src/ only, without GCC's precompiled header
(which clang cannot read), so that each file stands on its own includes.

    tidy_database.py BUILD/compile_commands.json OUT/compile_commands.json
"""
import json
import shlex
import sys

DROPPED = {"-fpch-preprocess", "-Winvalid-pch"}

entries = []
for entry in json.load(open(sys.argv[1])):
    if "/src/" not in entry["file"] or "cmake_pch" in entry["file"]:
        continue
    words = shlex.split(entry["command"])
    kept = [words[0], "-Wno-unknown-warning-option"]  # GCC's own warning flags stay, and clang skips them
    rest = iter(words[1:])
    for word in rest:
        if word == "-include":
            next(rest)
        elif word not in DROPPED:
            kept.append(word)
    entry["command"] = shlex.join(kept)
    entries.append(entry)
json.dump(entries, open(sys.argv[2], "w"), indent=1)
