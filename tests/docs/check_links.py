#!/usr/bin/env python3
"""Checks the project's pages: every relative link and picture of README.md, docs/*.md and
bench/README.md names a file that exists, and a #anchor names a heading of that page; every code
excerpt that names its source (a line "// path/file" or "# path/file" before it) is lines of that file, in
their order ("..." stands for what is left out).

    check_links.py ROOT        prints each fault as "page:line: what", exits 1 when there is one
"""
import pathlib
import re
import sys

LINK = re.compile(r'!?\[[^\]]*\]\(([^)\s]+)\)')
HEADING = re.compile(r'^(#{1,6})\s+(.*?)\s*#*\s*$')
EXCERPT = re.compile(r'^(?://|#)\s+(\S+/\S+\.\S+)$')


def slug(heading):
    """The anchor a heading gets on the project's host: lower case, punctuation dropped, spaces
    to hyphens."""
    text = re.sub(r'[`*_]|\[([^\]]*)\]\([^)]*\)', lambda m: m.group(1) or '', heading)
    text = re.sub(r'[^\w\- ]', '', text.strip().lower())
    return text.replace(' ', '-')


def prose_and_code(lines):
    """Splits a page into its prose lines and its indented or fenced code blocks."""
    prose, blocks, block, fenced = [], [], None, False
    for number, line in enumerate(lines, 1):
        if line.lstrip().startswith('```'):
            fenced = not fenced
            continue
        indented = line.startswith('    ') and (block is not None or not prose or prose[-1][1] == '')
        if fenced or indented or (block is not None and line == ''):
            if block is None:
                block = (number, [])
                blocks.append(block)
            block[1].append(line[4:] if line.startswith('    ') else line)
            continue
        block = None
        prose.append((number, line))
    return prose, blocks


def anchors(path, cache={}):
    if path not in cache:
        seen, found = {}, set()
        prose, _ = prose_and_code(path.read_text(encoding='utf-8').split('\n'))
        for _, line in prose:
            m = HEADING.match(line)
            if m:
                base = slug(m.group(2))
                n = seen.get(base, 0)
                seen[base] = n + 1
                found.add(base if n == 0 else f'{base}-{n}')
        cache[path] = found
    return cache[path]


def check_page(root, page):
    faults = []
    lines = page.read_text(encoding='utf-8').split('\n')
    prose, blocks = prose_and_code(lines)
    name = page.relative_to(root)
    # Prose as one text, so that a link whose words run over a line break is read whole.
    text = '\n'.join(line for _, line in prose)
    numbers = [number for number, _ in prose]
    text = re.sub(r'`[^`]*`', lambda m: re.sub(r'[^\n]', ' ', m.group(0)), text)
    for m in LINK.finditer(text):
        target = m.group(1)
        number = numbers[text.count('\n', 0, m.start(1))]
        if re.match(r'^[a-z][a-z0-9+.-]*:', target):
            continue  # an address, not a file of the tree
        path, _, anchor = target.partition('#')
        file = (page.parent / path).resolve() if path else page
        if not file.exists():
            faults.append(f'{name}:{number}: {target}: no such file')
        elif anchor and file.suffix == '.md' and anchor not in anchors(file):
            faults.append(f'{name}:{number}: {target}: no such heading')
    for number, block in blocks:
        source, at = None, 0
        for offset, line in enumerate(block):
            wanted = line.strip()
            named = EXCERPT.match(wanted)
            if named and (root / named.group(1)).is_file():
                # An excerpt begins: the lines after it up to the next are that file's.
                source, at = named.group(1), 0
                text = [l.strip() for l in (root / source).read_text(encoding='utf-8').split('\n')]
            elif source and wanted not in ('', '...'):
                try:
                    at = text.index(wanted, at) + 1
                except ValueError:
                    faults.append(f'{name}:{number + offset}: not in {source} (in this order): {wanted}')
    return faults


def main():
    root = pathlib.Path(sys.argv[1]).resolve()
    pages = [root / 'README.md', *sorted((root / 'docs').glob('*.md')), root / 'bench' / 'README.md']
    faults = [f for page in pages if page.exists() for f in check_page(root, page)]
    for fault in faults:
        print(fault)
    print(f'{len(pages)} pages, {len(faults)} faults')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
