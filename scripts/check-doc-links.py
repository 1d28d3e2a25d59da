#!/usr/bin/env python3
"""Checks the relative links of the README and the documentation's pages, with no network.

Every Markdown link or image whose target is no URL must name a file or folder that exists,
relative to the page; a '#anchor' into a Markdown page must name one of its headings (GitHub's and
MyST's anchors: lower case, punctuation dropped, spaces as '-'), counting the headings of what the
page includes. Sphinx checks links between the site's pages and its images itself (-W); this
covers the README, which Sphinx reads only through docs/index.md, and links to repository files.

Usage: scripts/check-doc-links.py [ROOT]   (ROOT: the repository, by default this script's parent)
Prints one line per broken link and exits 1 when there is any.
"""

import os
import re
import sys

LINK = re.compile(r"!?\[(?:[^\]\\]|\\.)*\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)")
HEADING = re.compile(r"^(#{1,6})\s+(.*?)\s*#*\s*$")
INCLUDE = re.compile(r"^```\{include\}\s+(\S+)")
FENCE = re.compile(r"^(```|~~~)")


def prose_lines(text):
    """The lines outside code blocks, with their numbers. The body of
    a directive (```{figure} ...) is prose; its options (":alt: ...") are not."""
    block = None  # None, "code" or "directive"
    for number, line in enumerate(text.split("\n"), 1):
        stripped = line.strip()
        if FENCE.match(stripped):
            if block is None:
                block = "directive" if stripped[3:].startswith("{") else "code"
            elif stripped in ("```", "~~~"):
                block = None
            continue
        if block == "code" or (block == "directive" and stripped.startswith(":")):
            continue
        yield number, line


def slug(heading):
    text = re.sub(r"`([^`]*)`", r"\1", heading).strip().lower()
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def anchors(path, seen=None):
    seen = seen or set()
    if path in seen or not os.path.isfile(path):
        return set()
    seen.add(path)
    found = set()
    with open(path, encoding="utf-8") as page:
        text = page.read()
    for line in text.split("\n"):
        if match := INCLUDE.match(line):
            found |= anchors(os.path.normpath(os.path.join(os.path.dirname(path), match[1])), seen)
    for _, line in prose_lines(text):
        if match := HEADING.match(line):
            found.add(slug(match[2]))
    return found


def broken_links(root):
    pages = [os.path.join(root, "README.md")]
    docs = os.path.join(root, "docs")
    pages += sorted(os.path.join(docs, name) for name in os.listdir(docs) if name.endswith(".md"))
    for page in pages:
        with open(page, encoding="utf-8") as file:
            text = file.read()
        for number, line in prose_lines(text):
            for match in LINK.finditer(re.sub(r"`[^`]*`", "``", line)):
                target = match[1]
                if re.match(r"^[a-z][a-z0-9+.-]*:", target):
                    continue  # a URL
                path, _, anchor = target.partition("#")
                resolved = os.path.normpath(os.path.join(os.path.dirname(page), path)) if path else page
                where = f"{os.path.relpath(page, root)}:{number}"
                if not os.path.exists(resolved):
                    yield f"{where}: {target}: no such file"
                elif anchor and resolved.endswith(".md") and anchor not in anchors(resolved):
                    yield f"{where}: {target}: {os.path.relpath(resolved, root)} has no heading '#{anchor}'"


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    problems = list(broken_links(root))
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
