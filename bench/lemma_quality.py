#!/usr/bin/env python3
"""How well the dictionary forms group a text's words ("Формы вместе" with
English rules), against an independent reference: WordNet's exception lists
and its detachment rules (Debian's wordnet-base, /usr/share/wordnet).

    lemma_quality.py VOCE-R forms.tsv [more.tsv ...]

Each file is what bench/lemma_forms prints for a text: word, count, form.
For each file it reports, as shares of the running words:
  - grouped under a wrong base: the form differs from the word and WordNet
    derives the word from no such base;
  - inflected forms left ungrouped: the form is the word itself, though the
    word is an inflection by WordNet whose base is a headword of vocE-R: an
    exception list names it, or it is neither a WordNet word nor a headword
    itself and a detachment rule gives the base.
with the words behind each figure, most frequent first.  Words with a
capital letter (names, as the list keeps them) are left out of both.
"""
import os
import sys

WN = "/usr/share/wordnet"
POS = ("noun", "verb", "adj", "adv")
RULES = {
    "noun": [("s", ""), ("ses", "s"), ("xes", "x"), ("zes", "z"), ("ches", "ch"), ("shes", "sh"),
             ("men", "man"), ("ies", "y")],
    "verb": [("s", ""), ("ies", "y"), ("es", "e"), ("es", ""), ("ed", "e"), ("ed", ""), ("ing", "e"),
             ("ing", "")],
    "adj": [("er", ""), ("est", ""), ("er", "e"), ("est", "e")],
    "adv": [],
}


def load():
    lemmas = {p: set() for p in POS}
    exceptions = {}
    for p in POS:
        with open(os.path.join(WN, "index." + p), encoding="latin-1") as f:
            for line in f:
                if not line.startswith(" "):
                    lemmas[p].add(line.split(" ", 1)[0].replace("_", " "))
        with open(os.path.join(WN, p + ".exc"), encoding="latin-1") as f:
            for line in f:
                parts = line.split()
                if len(parts) >= 2:
                    exceptions.setdefault(parts[0], set()).update(b for b in parts[1:] if b != parts[0])
    return lemmas, exceptions


def bases(word, lemmas, exceptions):
    """WordNet's bases of an inflected word, and whether it is one at all."""
    out = set(exceptions.get(word, ()))
    listed = bool(out)
    for p in POS:
        for ending, repl in RULES[p]:
            if word.endswith(ending) and len(word) > len(ending):
                b = word[: len(word) - len(ending)] + repl
                if b in lemmas[p] and b != word:
                    out.add(b)
                # a doubled consonant undone (stopped, bigger)
                stem = word[: len(word) - len(ending)]
                if repl == "" and len(stem) > 2 and stem[-1] == stem[-2] and stem[:-1] in lemmas[p]:
                    out.add(stem[:-1])
    itself = any(word in lemmas[p] for p in POS)
    return out, listed or (out and not itself)


def report(path, lemmas, exceptions):
    rows = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            w, c, l = line.rstrip("\n").split("\t")
            rows.append((w, int(c), l))
    total = sum(c for _, c, _ in rows)
    wrong, ungrouped = [], []
    for w, c, l in rows:
        if w != w.lower():
            continue
        plain = w.replace("\u2019", "'")
        if plain.endswith("'s"):
            plain = plain[:-2]
        b, inflected = bases(plain, lemmas, exceptions)
        def key(x):
            return x.replace("-", "").replace("'", "").replace("\u2019", "").replace(" ", "")
        if key(l) != key(w) and key(l) != key(plain) and key(l) not in {key(x) for x in b}:
            wrong.append((c, w, l, sorted(b)))
        # a headword of its own counts only where WordNet lists it as a form
        # ("feet", "went"): "his" is no plural of "hi".
        listed = bool(exceptions.get(plain))
        if l == w and inflected and (listed or plain not in headwords) and any(x in headwords and len(x) > 1 for x in b):
            ungrouped.append((c, w, sorted(b)))
    wc = sum(x[0] for x in wrong)
    uc = sum(x[0] for x in ungrouped)
    print(f"== {path}: {total} running words, {len(rows)} distinct")
    print(f"grouped under a wrong base: {wc} running words = {100.0 * wc / total:.3f}% ({len(wrong)} distinct)")
    for c, w, l, b in sorted(wrong, reverse=True)[:40]:
        print(f"   {c:6d}  {w} -> {l}   (WordNet: {', '.join(b) or '-'})")
    print(f"inflected forms left ungrouped: {uc} running words = {100.0 * uc / total:.3f}% ({len(ungrouped)} distinct)")
    for c, w, b in sorted(ungrouped, reverse=True)[:40]:
        print(f"   {c:6d}  {w}   (WordNet: {', '.join(b)})")


def read_headwords(path):
    """The keys of vocE-R: each line's bytes up to the Tab or the I of a
    numbered homonym, in small letters."""
    out = set()
    with open(path, "rb") as f:
        for line in f:
            cut = len(line)
            for sep in (b"\t", b"I"):
                i = line.find(sep)
                if 0 <= i < cut:
                    cut = i
            out.add(line[:cut].decode("cp1251").strip().lower())
    return out


headwords = set()

if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    if not os.path.isdir(WN):
        sys.exit("WordNet's data is missing: apt-get install wordnet-base")
    headwords = read_headwords(sys.argv[1])
    lemmas, exceptions = load()
    for p in sys.argv[2:]:
        report(p, lemmas, exceptions)
