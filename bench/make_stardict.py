#!/usr/bin/env python3
"""Builds a StarDict copy of the Mueller English-Russian dictionary for sdcv.

    make_stardict.py OUT_FOLDER [DICTD_INDEX]

Reads the dictd index of Debian's mueller7-dict (default
/usr/share/dictd/mueller7.index: headword, Tab, base64 offset, Tab, base64
length), writes OUT_FOLDER/mueller7.ifo and .idx in StarDict 2.4.2 form and
links the dictd data file (dictzip, which StarDict reads as .dict.dz).
Prints nothing on success; exits 1 with a reason when it cannot.
"""
import functools
import os
import struct
import sys

B64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"


def b64(text):
    n = 0
    for c in text:
        n = n * 64 + B64.index(c)
    return n


def stardict_order(a, b):
    # StarDict sorts with g_ascii_strcasecmp, then strcmp.
    la, lb = a.lower(), b.lower()
    if la != lb:
        return -1 if la < lb else 1
    return -1 if a < b else (1 if a > b else 0)


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: make_stardict.py OUT_FOLDER [DICTD_INDEX]")
    out = sys.argv[1]
    index = sys.argv[2] if len(sys.argv) > 2 else "/usr/share/dictd/mueller7.index"
    data = index[: -len(".index")] + ".dict.dz"
    if not os.path.exists(index) or not os.path.exists(data):
        sys.exit("no dictd copy of the Mueller dictionary (Debian package mueller7-dict)")
    entries = []
    with open(index, "rb") as f:
        for line in f:
            parts = line.rstrip(b"\n").split(b"\t")
            if len(parts) < 3 or parts[0].startswith(b"00-database"):
                continue
            entries.append((parts[0], b64(parts[1].decode()), b64(parts[2].decode())))
    entries.sort(key=functools.cmp_to_key(lambda x, y: stardict_order(x[0], y[0])))
    os.makedirs(out, exist_ok=True)
    idx = b"".join(w + b"\0" + struct.pack(">II", off, size) for w, off, size in entries)
    with open(os.path.join(out, "mueller7.idx"), "wb") as f:
        f.write(idx)
    with open(os.path.join(out, "mueller7.ifo"), "w") as f:
        f.write("StarDict's dict ifo file\nversion=2.4.2\n")
        f.write("wordcount=%d\nidxfilesize=%d\n" % (len(entries), len(idx)))
        f.write("bookname=Mueller7\nsametypesequence=m\n")
    link = os.path.join(out, "mueller7.dict.dz")
    if os.path.lexists(link):
        os.remove(link)
    os.symlink(data, link)


main()
