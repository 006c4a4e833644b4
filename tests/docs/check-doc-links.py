#!/usr/bin/env python3
"""Every relative link in README.md and docs/*.md resolves: its file exists and its #anchor is a
heading there, as GitHub makes anchors of headings. And no doc says its figures are "of this
commit": the docs' figures name the build and the machine they were measured on, since CI cannot
measure them again.

    tests/docs/check-doc-links.py [SOURCE_DIR]
"""
import pathlib
import re
import sys

top = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
docs = [top / "README.md", *sorted((top / "docs").glob("*.md"))]
link = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)\)")
fence = re.compile(r"^\s*(```|~~~)")


def anchors(path):
    """The anchors GitHub gives the headings of a Markdown file."""
    found, seen, in_fence = set(), {}, False
    for line in path.read_text(encoding="utf-8").splitlines():
        if fence.match(line):
            in_fence = not in_fence
        if in_fence or not line.startswith("#"):
            continue
        slug = re.sub(r"[^\w\- ]", "", line.lstrip("#").strip().lower()).replace(" ", "-")
        count = seen.get(slug, 0)
        seen[slug] = count + 1
        found.add(slug if count == 0 else f"{slug}-{count}")
    return found


def prose(path):
    """The file's lines outside code blocks and code spans, with their numbers."""
    in_fence = False
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if fence.match(line):
            in_fence = not in_fence
            continue
        if not in_fence and not line.startswith("    "):
            yield number, re.sub(r"`[^`]*`", "", line)


faults = []
for doc in docs:
    for number, line in prose(doc):
        where = f"{doc.relative_to(top)}:{number}"
        for target in link.findall(line):
            if re.match(r"^[a-z][a-z0-9+.-]*:", target):
                continue  # https:, mailto: and the like: not this tree's
            name, _, anchor = target.partition("#")
            path = (doc.parent / name).resolve() if name else doc
            if not path.exists():
                faults.append(f"{where}: {target}: no such file")
            elif anchor and path.suffix == ".md" and anchor not in anchors(path):
                faults.append(f"{where}: {target}: no heading #{anchor} in {path.relative_to(top)}")
        if re.search(r"\bthis commit\b", line):
            faults.append(f'{where}: says "this commit": name the build and the machine instead')

for fault in faults:
    print(fault, file=sys.stderr)
print(f"{len(docs)} docs, {len(faults)} faults")
sys.exit(1 if faults else 0)
