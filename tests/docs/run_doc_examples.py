#!/usr/bin/env python3
"""Runs every pagelathe example command of README.md, the manual and docs/ as written, in the
order each document gives them, in a scratch folder holding what they name (site.plp, music/,
art/). An example is a code span or a line of a sh block that starts with "pagelathe "; one
with a placeholder (an upper-case word such as FILE or ID, "...", "[", "|") is a synopsis, not
an example. Commands that open a window (edit, design) must still be running after a while. Every command
the host lists must have its row in the manual's and README's tables of commands.
Usage: run_doc_examples.py SOURCE_DIR BIN_DIR"""
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

source, bin_dir = sys.argv[1], sys.argv[2]
documents = [os.path.join(source, "README.md"), os.path.join(source, "docs/manual/PluraMusicPlayer.md")]
documents += sorted(glob.glob(os.path.join(source, "docs/*.md")))


def examples(text):
    found = []
    in_sh = False
    for line in text.splitlines():
        if line.startswith("```"):
            in_sh = line.strip() in ("```sh", "```bash") and not in_sh
            continue
        if in_sh:
            command = line.split("  #")[0].strip()
            if command.startswith("pagelathe "):
                found.append(command)
            continue
        found += re.findall(r"`(pagelathe [^`]+)`", line)
    return [c for c in found if not re.search(r"\b[A-Z][A-Z0-9_]+\b|\.\.\.|\[|\||<", c)]


def fixture(folder):
    demo = os.path.join(bin_dir, "demo")
    os.makedirs(os.path.join(folder, "music"))
    os.makedirs(os.path.join(folder, "art"))
    for i in (1, 2):
        shutil.copy(os.path.join(demo, f"demo-0{i}.mp3"), os.path.join(folder, "music", f"song{i}.mp3"))
    shutil.copy(os.path.join(demo, "cover-01.png"), os.path.join(folder, "art", "cover.png"))
    subprocess.run([os.path.join(bin_dir, "pagelathe"), "new", os.path.join(folder, "site.plp")], check=True)


env = dict(os.environ, PATH=bin_dir + os.pathsep + os.environ["PATH"], QT_QPA_PLATFORM="offscreen")
passed = failed = 0
for document in documents:
    with open(document) as f:
        commands = examples(f.read())
    with tempfile.TemporaryDirectory() as folder:
        fixture(folder)
        for command in commands:
            window = command.split()[1] in ("edit", "design")
            try:
                done = subprocess.run("exec " + command, shell=True, cwd=folder, env=env, capture_output=True, text=True,
                                      timeout=4 if window else 60)
                ok = done.returncode == 0
                why = done.stderr.strip()
            except subprocess.TimeoutExpired:
                ok, why = window, "still running"
            if ok:
                passed += 1
            else:
                failed += 1
                print(f"FAIL {os.path.relpath(document, source)}: {command}\n     {why}")
# Every command the host lists has its row in the manual's table of commands and in README's.
usage = subprocess.run([os.path.join(bin_dir, "pagelathe"), "--help"], capture_output=True, text=True).stdout
listed = usage.split("\ncommands:\n")[1].split("\n\n")[0]
for name in (line.split()[0] for line in listed.splitlines() if line.strip()):
    for document, row in (("docs/manual/PluraMusicPlayer.md", f"| `{name}` |"), ("README.md", f"| `{name}")):
        with open(os.path.join(source, document)) as f:
            if not any(line.startswith(row) and line[len(row)] in " `|" if len(line) > len(row) else False
                       for line in f.read().splitlines()):
                failed += 1
                print(f"FAIL {document} has no row for the command {name}")
            else:
                passed += 1
print(f"documented examples: {passed} passed, {failed} failed")
sys.exit(1 if failed or not passed else 0)
