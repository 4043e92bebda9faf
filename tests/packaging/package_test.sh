#!/usr/bin/env bash
# Builds quillmere_4.3-1_amd64.deb from the build tree with CPack into a
# scratch folder, checks its control fields, its file list and lintian, then
# unpacks it with dpkg -x into a scratch root and runs the installed programs
# from there: quillmere-cli translates with the dictionaries of
# usr/share/quillmere and reads the known words of $XDG_DATA_HOME/quillmere,
# and quillmere makes its options file there, never beside itself.
# Usage: package_test.sh BUILD_DIR.  Exit 77 (skipped) where dpkg-deb,
# dpkg-shlibdeps or the dictionaries are missing.
set -uo pipefail
build=$(cd "${1:?usage: package_test.sh BUILD_DIR}" && pwd) || exit 1

skip() { echo "skipped: $*"; exit 77; }
command -v dpkg-deb >/dev/null || skip "dpkg-deb is missing (not a Debian system): the package cannot be built or unpacked"
command -v dpkg-shlibdeps >/dev/null || skip "dpkg-shlibdeps (dpkg-dev) is missing: the package's dependencies cannot be found"
[ -f "$build/bin/vocE-R" ] && [ -f "$build/bin/vocR-E" ] ||
  skip "the dictionaries were not built (mueller7-dict is not installed)"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# --- Build -------------------------------------------------------------------
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  echo "FAIL: cpack did not build the package"
  exit 1
fi
deb="$scratch/out/quillmere_4.3-1_amd64.deb"
[ -f "$deb" ] || { ls "$scratch/out"; echo "FAIL: $deb was not made"; exit 1; }
echo "built $(basename "$deb"), $(stat -c %s "$deb") bytes"

# --- Control fields ----------------------------------------------------------
[ "$(dpkg-deb -f "$deb" Package)" = quillmere ] || fail "Package field"
[ "$(dpkg-deb -f "$deb" Version)" = 4.3-1 ] || fail "Version field"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins; do
  [[ ", $depends," == *", $lib"[\ ,]* ]] || fail "Depends lacks $lib"
done

# --- Contents ------------------------------------------------------------------
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$scratch/files"
for f in /usr/bin/quillmere /usr/bin/quillmere-cli \
  /usr/share/quillmere/vocE-R /usr/share/quillmere/vocR-E \
  /usr/share/applications/org.quillmere.Quillmere.desktop \
  /usr/share/metainfo/org.quillmere.Quillmere.metainfo.xml \
  /usr/share/icons/hicolor/scalable/apps/quillmere.svg \
  /usr/share/icons/hicolor/48x48/apps/quillmere.png \
  /usr/share/icons/hicolor/256x256/apps/quillmere.png \
  /usr/share/man/man1/quillmere.1.gz /usr/share/man/man1/quillmere-cli.1.gz \
  /usr/share/doc/quillmere/copyright /usr/share/doc/quillmere/changelog.Debian.gz; do
  grep -qx "$f" "$scratch/files" || fail "the package lacks $f"
done
if grep -q -e '/Quillmere4.3$' -e '/dist/' -e '/Setup$' "$scratch/files"; then fail "the package holds build-tree names"; fi

# --- lintian: no error, no warning ---------------------------------------------
# With every tag shown (experimental, informational and pedantic ones too):
# errors and warnings fail the test; the rest is printed with its reason.
if command -v lintian >/dev/null; then
  lintian -EvIL +pedantic --tag-display-limit 0 "$deb" >"$scratch/lintian.log" 2>&1
  cat "$scratch/lintian.log"
  if grep -q -e '^E: ' -e '^W: ' "$scratch/lintian.log"; then fail "lintian reports errors or warnings"; fi
  # The private module needs no ldconfig: the package has no maintainer scripts.
  dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -q -e postinst -e postrm && fail "the package has maintainer scripts"
else
  echo "note: lintian is not installed; its check is left out"
fi

# --- Unpacked and run ------------------------------------------------------------
root="$scratch/root"
dpkg -x "$deb" "$root" || { echo "FAIL: dpkg -x"; exit 1; }
export XDG_DATA_HOME="$scratch/data" HOME="$scratch/home"
mkdir -p "$HOME"
cli="$root/usr/bin/quillmere-cli"

[ -x "$root/usr/bin/quillmere" ] || fail "usr/bin/quillmere is not executable"
for elf in usr/bin/quillmere usr/bin/quillmere-cli usr/lib/quillmere/*.so; do
  file "$root/$elf" | grep -q 'not stripped' && fail "$elf is not stripped"
done

version=$("$cli" --version)
[ "$version" = "quillmere-cli 4.3" ] || fail "--version printed '$version'"

out=$("$cli" translate cat cats 2>"$scratch/err")
rc=$?
echo "$out" | cut -c1-160
[ $rc -eq 0 ] || fail "translate exited with $rc: $(cat "$scratch/err")"
grep -q '^{"input":"cat","shown":true,"text":"[^"]' <<<"$out" || fail "translate cat shows no text"
[ "$(grep -c '"found":true' <<<"$out")" -eq 2 ] || fail "translate cat cats: not both found"
grep -q '"input":"cats".*"text":"pl\. ' <<<"$out" || fail "cats is not answered as a plural"

# The known words of the user's data folder are left out of a count.
mkdir -p "$XDG_DATA_HOME/quillmere"
printf 'the ' >"$XDG_DATA_HOME/quillmere/known"
out=$(printf 'the cat the dog\n' | "$cli" count -)
[[ "$out" == '{"total":4,"distinct":3,"listed":2,"items":[{"word":"cat",'*'{"word":"dog",'* ]] ||
  { echo "$out"; fail "count did not leave out the known words of \$XDG_DATA_HOME/quillmere"; }

# The program makes its options file in the user's data folder.
rm -rf "$XDG_DATA_HOME/quillmere"
QT_QPA_PLATFORM=offscreen "$root/usr/bin/quillmere" >"$scratch/gui.log" 2>&1 &
gui=$!
for _ in $(seq 1 100); do
  [ -f "$XDG_DATA_HOME/quillmere/options" ] && [ -f "$XDG_DATA_HOME/quillmere/known" ] && break
  sleep 0.1
done
kill "$gui" 2>/dev/null
wait "$gui" 2>/dev/null
[ -f "$XDG_DATA_HOME/quillmere/options" ] || { cat "$scratch/gui.log"; fail "quillmere made no options file in \$XDG_DATA_HOME/quillmere"; }
[ -f "$XDG_DATA_HOME/quillmere/known" ] || fail "quillmere made no known file in \$XDG_DATA_HOME/quillmere"
leftover=$(find "$root/usr/bin" "$root/usr/share/quillmere" -newer "$deb" -type f)
[ -z "$leftover" ] || fail "files were written into the installed folders: $leftover"

# The installed menu entry and metainfo pass their validators.
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/org.quillmere.Quillmere.desktop" || fail "desktop-file-validate"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root/usr/share/metainfo/org.quillmere.Quillmere.metainfo.xml" >/dev/null ||
    fail "appstreamcli validate"
fi

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "package built, unpacked and run: all checks passed"
