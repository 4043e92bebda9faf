#!/usr/bin/env python3
"""The frequency count of quillmere-cli count, written with collections.Counter.

Usage: bench_count_counter.py FILE [KNOWN]

Same rules: words are runs of A-Z, a-z and the apostrophe; a space, CR or LF
ends a word; every other byte is dropped without ending one.  The
typographic apostrophe is the apostrophe: UTF-8 E2 80 99, and byte 0x92 of
code page 1251 after an ASCII byte (or a 0x92 taken as one), at the start of
the text too.  Letter case is ignored when counting, the spelling of the
first occurrence is listed, ties keep the order of first occurrence, words in
KNOWN (spelled exactly) and words without a letter are left out.  Prints the
same JSON line as the command, with its coverage members: the running words
left out as known, their share of all, and how many rows from the top lift
that to 95% and to 98% (null where the list falls short).
"""
import json
import re
import sys
from collections import Counter

WORD = bytes(range(65, 91)) + bytes(range(97, 123)) + b"'"
DROP = bytes(b for b in range(256) if b not in WORD + b" \r\n")
LETTERS = frozenset(WORD[:-1])


def rows_to_reach(percent, known, total, counts):
    """The fewest rows from the top that, with the known words, make
    percent% of the total (whole numbers, no rounding); None when none do."""
    reached = known
    if 100 * reached >= percent * total:
        return 0
    for n, count in enumerate(counts, 1):
        reached += count
        if 100 * reached >= percent * total:
            return n
    return None


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    known = set()
    if len(sys.argv) == 3:
        with open(sys.argv[2], "rb") as f:
            known = {w for w in f.read().split(b" ") if w and w[0] in LETTERS}

    # E2 80 99 keeps its first byte as the apostrophe; the other two are
    # dropped below with every other byte.
    data = data.replace(b"\xe2\x80\x99", b"'\x80\x99")
    if b"\x92" in data:
        data = re.sub(rb"(?:(?<=[\x00-\x7f])|^)\x92+", lambda m: b"'" * len(m.group()), data)
    # Once the other bytes are gone, only space, CR and LF are white space.
    words = data.translate(None, DROP).split()
    del data
    counts = Counter(map(bytes.lower, words))
    # Walking backwards, the last spelling stored for a key is its first one.
    first = dict(zip(map(bytes.lower, reversed(words)), reversed(words)))
    del words

    items = []
    known_words = 0
    for key, n in counts.most_common():  # stable: ties in order of first occurrence
        word = first[key]
        if word[0] not in LETTERS:
            continue
        if word in known:
            known_words += n
            continue
        text = word.decode("ascii")
        width = (256 * len(word) - sum(word)) // 200
        items.append({"word": text, "count": n, "text": text + " " * max(0, 30 - width) + "\t" + str(n)})
    total = sum(counts.values())
    out = {"total": total, "distinct": len(counts), "listed": len(items), "items": items}
    out["known"] = known_words
    share = known_words / total if total else None
    # Whole shares print as the command prints them ("0", not "0.0").
    out["coverage"] = int(share) if share is not None and share.is_integer() else share
    for percent in (95, 98):
        out["to_%d" % percent] = rows_to_reach(percent, known_words, total, [i["count"] for i in items])
    sys.stdout.write(json.dumps(out, separators=(",", ":"), ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
