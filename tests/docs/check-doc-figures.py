#!/usr/bin/env python3
"""Every measured figure (a time in s, ms or µs; a size in bytes, KB or MB) in README.md and docs/
outside docs/benchmark.md sits in a paragraph that links to docs/benchmark.md, where each figure
is given with the commit and the machine it was measured on: the pages repeat a figure only
with the way to where it comes from.

    tests/docs/check-doc-figures.py [SOURCE_DIR]
"""
import pathlib
import re
import sys

top = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
home = top / "docs" / "benchmark.md"
pages = [top / "README.md", *sorted(p for p in (top / "docs").glob("*.md") if p != home)]
number = r"\d(?:[\d.,]*\d)?(?:[–-]\d(?:[\d.,]*\d)?)?"
figure = re.compile(rf"(?<![\w.-]){number}\s?(?:s|ms|µs|us|ns|kB|KB|KiB|MB|MiB|GB|bytes?)(?!\w)")
reference = re.compile(r"\]\((?:[^)\s]*/)?benchmark\.md(?:#[^)\s]*)?\)")
fence = re.compile(r"^\s*(```|~~~)")


def paragraphs(path):
    """The file's paragraphs outside code blocks (a table is one), as (first line, text)."""
    block, start, in_fence = [], 0, False
    for count, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if fence.match(line):
            in_fence = not in_fence
            continue
        if in_fence or line.startswith("    ") and not block:
            continue
        if line.strip() and not line.startswith("#"):
            start = start or count
            block.append(line)
        elif block:
            yield start, "\n".join(block)
            block, start = [], 0
    if block:
        yield start, "\n".join(block)


faults = []
for page in pages:
    for start, text in paragraphs(page):
        prose = re.sub(r"`[^`]*`", "", text)
        found = figure.findall(prose)
        if found and not reference.search(text):
            faults.append(f"{page.relative_to(top)}:{start}: {', '.join(found)} with no link to benchmark.md")

for fault in faults:
    print(fault, file=sys.stderr)
print(f"{len(pages)} pages, {len(faults)} figures without their source")
sys.exit(1 if faults else 0)
