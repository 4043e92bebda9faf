#!/usr/bin/env bash
# The menu entry and the AppStream metainfo of the package pass their
# validators with nothing to report, and the manual pages format cleanly.
# Usage: metadata_test.sh PACKAGING_FOLDER.  Exit 77 (skipped) without the
# validators (desktop-file-utils, appstream).
set -uo pipefail
dir=${1:?usage: metadata_test.sh PACKAGING_FOLDER}
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed (scripts/install-deps.sh installs it)"; exit 77; }
done
fail=0
out=$(desktop-file-validate "$dir/org.quillmere.Quillmere.desktop" 2>&1)
if [ $? -ne 0 ] || [ -n "$out" ]; then echo "desktop-file-validate: $out"; fail=1; fi
if ! appstreamcli validate --no-net "$dir/org.quillmere.Quillmere.metainfo.xml"; then fail=1; fi
# The metainfo names the menu entry that is installed.
grep -q '<launchable type="desktop-id">org.quillmere.Quillmere.desktop</launchable>' \
  "$dir/org.quillmere.Quillmere.metainfo.xml" || { echo "metainfo: launchable does not name the desktop entry"; fail=1; }
# "Open with Quillmere" and the action a key is bound to.
grep -qx 'Exec=quillmere %f' "$dir/org.quillmere.Quillmere.desktop" || { echo "desktop entry: Exec takes no file"; fail=1; }
for type in text/plain application/epub+zip application/x-fictionbook+xml application/pdf text/vtt \
  application/vnd.openxmlformats-officedocument.wordprocessingml.document application/vnd.oasis.opendocument.text; do
  grep -q "^MimeType=.*$type;" "$dir/org.quillmere.Quillmere.desktop" || { echo "desktop entry: no $type"; fail=1; }
done
grep -qx 'Exec=quillmere --lookup' "$dir/org.quillmere.Quillmere.desktop" || { echo "desktop entry: no lookup action"; fail=1; }
if command -v man >/dev/null; then
  for page in quillmere.1 quillmere-cli.1 quillmere-cli.ru.1; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$dir/$page" 2>&1 >/dev/null)
    if [ -n "$warnings" ]; then echo "$page: $warnings"; fail=1; fi
  done
fi
[ $fail -eq 0 ] && echo "menu entry, metainfo and manual pages are valid"
exit $fail
