#!/usr/bin/env python3
"""Runs pagelathe show --json and site --json on projects made with its own commands and checks
each output against the schema in docs/schema/. Usage: check_json_schemas.py PAGELATHE SCHEMA_DIR"""
import json
import os
import subprocess
import sys
import tempfile

import jsonschema

pagelathe, schemas = sys.argv[1], sys.argv[2]


def run(*args):
    done = subprocess.run([pagelathe, *args], capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"pagelathe {' '.join(args)}: {done.stderr}")
    return done.stdout


def validator(name):
    with open(os.path.join(schemas, name)) as f:
        schema = json.load(f)
    jsonschema.Draft202012Validator.check_schema(schema)
    return jsonschema.Draft202012Validator(schema)


show, site = validator("show.schema.json"), validator("site.schema.json")
failures = 0
checked = 0


def check(v, what, text):
    global failures, checked
    checked += 1
    if not text.endswith("}\n") or text.count("\n") != 1:
        print(f"FAIL {what}: not one line of JSON")
        failures += 1
    errors = sorted(v.iter_errors(json.loads(text)), key=lambda e: list(e.path))
    for e in errors:
        print(f"FAIL {what}: {'/'.join(map(str, e.path))}: {e.message}")
    failures += bool(errors)


with tempfile.TemporaryDirectory() as d:
    plain = os.path.join(d, "plain.plp")
    run("new", plain)
    check(show, "show of a new project", run("show", "--json", plain))
    check(site, "site of a new project", run("site", "--json", plain))

    # Everything a project can hold: several pages and players, a breakpoint's sizes, odd text,
    # a changed folder map and folders.
    full = os.path.join(d, "full.plp")
    run("new", full)
    run("set", full, "FontSize=15", "PrimaryColor=#0a0B0c", 'LabelPlay=Play "now"\t\\ é')
    run("breakpoint", full, "480")
    run("tracks", full, "add", "https://example.com/a.ogg", "--title", "A|B".replace("|", "/"), "--at", "1")
    run("place", full)
    run("pages", full, "add", "about.html", "--title", "About")
    run("site", full, "Folder.mp3=audio", "RootFolder=assets", "SharedFolder=assets/")
    check(show, "show of a full project", run("show", "--json", full))
    check(show, "show of one player", run("show", "--json", "--player", "2", full))
    check(site, "site of a changed map", run("site", "--json", full))
    check(site, "site with a change given", run("site", "--json", full, "Folders="))

print(f"json schemas: {checked - failures} passed, {failures} failed")
sys.exit(1 if failures else 0)
