#!/usr/bin/env python3
"""The frequency count of quillmere-cli count, written with collections.Counter.

Usage: bench_count_counter.py FILE [KNOWN]

Same rules: words are runs of A-Z, a-z and the apostrophe; a space, CR or LF
ends a word; every other byte is dropped without ending one.  Letter case is
ignored when counting, the spelling of the first occurrence is listed, ties
keep the order of first occurrence, words in KNOWN (spelled exactly) and words
without a letter are left out.  Prints the same JSON line as the command.
"""
import json
import sys
from collections import Counter

WORD = bytes(range(65, 91)) + bytes(range(97, 123)) + b"'"
DROP = bytes(b for b in range(256) if b not in WORD + b" \r\n")
LETTERS = frozenset(WORD[:-1])


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    known = set()
    if len(sys.argv) == 3:
        with open(sys.argv[2], "rb") as f:
            known = {w for w in f.read().split(b" ") if w and w[0] in LETTERS}

    # Once the other bytes are gone, only space, CR and LF are white space.
    words = data.translate(None, DROP).split()
    del data
    counts = Counter(map(bytes.lower, words))
    # Walking backwards, the last spelling stored for a key is its first one.
    first = dict(zip(map(bytes.lower, reversed(words)), reversed(words)))
    del words

    items = []
    for key, n in counts.most_common():  # stable: ties in order of first occurrence
        word = first[key]
        if word[0] not in LETTERS or word in known:
            continue
        text = word.decode("ascii")
        width = (256 * len(word) - sum(word)) // 200
        items.append({"word": text, "count": n, "text": text + " " * max(0, 30 - width) + "\t" + str(n)})
    out = {"total": sum(counts.values()), "distinct": len(counts), "listed": len(items), "items": items}
    sys.stdout.write(json.dumps(out, separators=(",", ":"), ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
