#!/usr/bin/env bash
# Books beside the tools a user would otherwise convert them with, in one run:
#   - a 5 MB EPUB: `quillmere-cli count book.epub` against
#     `pandoc -t plain book.epub | quillmere-cli count -` (goal: at most a
#     tenth of pandoc's CPU time);
#   - a 300-page PDF: `quillmere-cli count book.pdf` against
#     `pdftotext book.pdf - | quillmere-cli count -` (goal: within 1.2 times).
# CPU time (user + system of the whole pipeline) and peak memory from
# /usr/bin/time -v; the word totals of both sides are printed too.
#
#   bench/bench_books.sh [BUILD_DIR]
#
# The books are generated (prose of this machine's GNU GPL in random order;
# the EPUB zipped by Python, the PDF typeset by groff) into $WORK (default: a
# fresh folder in BUILD_DIR), removed at the end.  RUNS (default 3) runs of
# each (PANDOC_RUNS, default 1, of pandoc's: minutes each); the lowest CPU
# time is kept.  Reports only; never fails on the figures.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
cli=$build/bin/quillmere-cli
runs=${RUNS:-3}
for tool in "$cli" /usr/bin/time pandoc pdftotext groff python3; do
    command -v "$tool" >/dev/null || [[ -x $tool ]] || { echo "missing $tool" >&2; exit 1; }
done
work=${WORK:-$(mktemp -d "$build/bench-books.XXXXXX")}
mkdir -p "$work/program"
trap 'rm -rf "$work"' EXIT

measure() {  # measure NAME COMMAND...: lowest CPU time of $runs runs, highest peak memory
    local name=$1
    shift
    local best="" peak=0 cpu rss
    for ((i = 0; i < runs; i++)); do
        /usr/bin/time -v -o "$work/time" "$@" >"$work/$name.out" 2>/dev/null || true
        cpu=$(awk -F': ' '/User time/ {u = $2} /System time/ {s = $2} END {print u + s}' "$work/time")
        rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time")
        if [[ -z $best ]] || awk -v a="$cpu" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$cpu; fi
        ((rss > peak)) && peak=$rss
    done
    printf -v "cpu_$name" '%s' "$best"
    local total
    total=$(head -c 200 "$work/$name.out" | sed -n 's/.*"total":\([0-9]*\).*/\1/p')
    awk -v n="$name" -v c="$best" -v r="$peak" -v t="$total" \
        'BEGIN { printf "  %-10s %8.3f s CPU   peak %8.1f MiB   %s words\n", n, c, r / 1024, t }'
}
ratio() {  # ratio LABEL A B GOAL
    awk -v l="$1" -v a="$2" -v b="$3" -v g="$4" 'BEGIN { printf "  %-34s %6.3f   (goal %s)\n", l, (b > 0 ? a / b : 0), g }'
}

export LC_ALL=${LC_ALL:-C.UTF-8}
python3 - "$work" <<'PY'
import random, re, sys, zipfile
work = sys.argv[1]
words = re.findall(r"[A-Za-z']+", open('/usr/share/common-licenses/GPL-3').read())
rnd = random.Random(7)
def paragraph(n):
    s = ' '.join(rnd.choice(words) for _ in range(n))
    return s[0].upper() + s[1:] + '.'
# EPUB: chapters of paragraphs until the archive is about 5 MB.
z = zipfile.ZipFile(f'{work}/book.epub', 'w', zipfile.ZIP_DEFLATED)
z.writestr(zipfile.ZipInfo('mimetype'), 'application/epub+zip')
z.writestr('META-INF/container.xml', '<?xml version="1.0"?><container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container"><rootfiles><rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/></rootfiles></container>')
items, refs, size, i = [], [], 0, 0
while size < 5 * 1024 * 1024:
    i += 1
    body = ''.join(f'<p>{paragraph(120)}</p>\n' for _ in range(150))
    doc = f'<?xml version="1.0" encoding="UTF-8"?>\n<html xmlns="http://www.w3.org/1999/xhtml"><head><title>c{i}</title></head><body><h1>Chapter {i}</h1>\n{body}</body></html>'
    z.writestr(f'OEBPS/c{i}.xhtml', doc)
    items.append(f'<item id="c{i}" href="c{i}.xhtml" media-type="application/xhtml+xml"/>')
    refs.append(f'<itemref idref="c{i}"/>')
    size = sum(info.compress_size for info in z.infolist())
z.writestr('OEBPS/content.opf', '<?xml version="1.0"?><package xmlns="http://www.idpf.org/2007/opf" version="3.0" unique-identifier="id"><metadata xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:identifier id="id">bench</dc:identifier><dc:title>Bench</dc:title><dc:language>en</dc:language></metadata><manifest>' + ''.join(items) + '</manifest><spine>' + ''.join(refs) + '</spine></package>')
z.close()
# PDF source: 300 pages of ms paragraphs.
with open(f'{work}/book.ms', 'w') as f:
    f.write('.nh\n')
    for k in range(1, 311):
        f.write(f'.SH\nPart {k}\n')
        for _ in range(8):
            f.write('.PP\n' + paragraph(95) + '\n')
PY
groff -ms -Tpdf "$work/book.ms" >"$work/book.pdf" 2>/dev/null
pages=$(pdfinfo "$work/book.pdf" 2>/dev/null | awk '/^Pages:/ {print $2}')

echo "EPUB, $(stat -c %s "$work/book.epub") bytes:"
measure epub_ours "$cli" count --dir "$work/program" "$work/book.epub"
runs=${PANDOC_RUNS:-1} measure epub_pandoc bash -c "pandoc -t plain '$work/book.epub' | '$cli' count --dir '$work/program' -"
echo "PDF, ${pages:-?} pages, $(stat -c %s "$work/book.pdf") bytes:"
measure pdf_ours "$cli" count --dir "$work/program" "$work/book.pdf"
measure pdf_pdftotext bash -c "pdftotext '$work/book.pdf' - | '$cli' count --dir '$work/program' -"
echo "ratios (CPU time):"
ratio "EPUB: ours / pandoc -t plain" "$cpu_epub_ours" "$cpu_epub_pandoc" "<= 0.1"
ratio "PDF: ours / pdftotext" "$cpu_pdf_ours" "$cpu_pdf_pdftotext" "<= 1.2"
