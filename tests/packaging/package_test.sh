#!/usr/bin/env bash
# Builds quillmere_4.3-1_amd64.deb and quillmere-data_4.3-1_all.deb from the
# build tree with CPack into a scratch folder, checks their control fields,
# their file lists and lintian, then unpacks them with dpkg -x into a scratch
# root and runs the installed programs from there: quillmere-cli translates
# with the dictionaries of usr/share/quillmere and reads the known words of
# $XDG_DATA_HOME/quillmere, and quillmere makes its options file there, never
# beside itself.  Run as root on a system where neither is installed, it
# then installs both with dpkg, runs "quillmere --lookup word" against a
# running program, and removes them, leaving nothing behind.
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
data="$scratch/out/quillmere-data_4.3-1_all.deb"
for d in "$deb" "$data"; do
  [ -f "$d" ] || { ls "$scratch/out"; echo "FAIL: $d was not made"; exit 1; }
  echo "built $(basename "$d"), $(stat -c %s "$d") bytes"
done

# --- Control fields ----------------------------------------------------------
[ "$(dpkg-deb -f "$deb" Package)" = quillmere ] || fail "Package field"
[ "$(dpkg-deb -f "$deb" Version)" = 4.3-1 ] || fail "Version field"
[ "$(dpkg-deb -f "$data" Package)" = quillmere-data ] || fail "Package field of the data package"
[ "$(dpkg-deb -f "$data" Version)" = 4.3-1 ] || fail "Version field of the data package"
[ "$(dpkg-deb -f "$data" Architecture)" = all ] || fail "the data package is not Architecture: all"
[ -z "$(dpkg-deb -f "$data" Depends)" ] || fail "the data package depends on $(dpkg-deb -f "$data" Depends)"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6texttospeech6 libzip4 libhunspell-1.7-0 libxml2 \
  qt6-qpa-plugins "quillmere-data (= 4.3-1)"; do
  [[ ", $depends," == *", $lib"[\ ,]* ]] || fail "Depends lacks $lib"
done
[[ "$(dpkg-deb -f "$deb" Recommends)" == *qt6-speech-flite-plugin* ]] || fail "Recommends lacks the speech engine"

# --- Contents ------------------------------------------------------------------
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$scratch/files"
dpkg-deb -c "$data" | awk '{print $6}' | sed 's|^\./|/|' >"$scratch/data-files"
for f in /usr/bin/quillmere /usr/bin/quillmere-cli \
  /usr/share/applications/org.quillmere.Quillmere.desktop \
  /usr/share/metainfo/org.quillmere.Quillmere.metainfo.xml \
  /usr/share/icons/hicolor/scalable/apps/quillmere.svg \
  /usr/share/icons/hicolor/48x48/apps/quillmere.png \
  /usr/share/icons/hicolor/256x256/apps/quillmere.png \
  /usr/share/man/man1/quillmere.1.gz /usr/share/man/man1/quillmere-cli.1.gz \
  /usr/share/man/ru/man1/quillmere-cli.1.gz \
  /usr/share/doc/quillmere/copyright /usr/share/doc/quillmere/changelog.Debian.gz; do
  grep -qx "$f" "$scratch/files" || fail "the package lacks $f"
done
for f in /usr/share/quillmere/vocE-R /usr/share/quillmere/vocR-E \
  /usr/share/doc/quillmere-data/copyright /usr/share/doc/quillmere-data/changelog.Debian.gz; do
  grep -qx "$f" "$scratch/data-files" || fail "the data package lacks $f"
done
grep -q '/usr/share/quillmere/voc' "$scratch/files" && fail "the program package holds the dictionaries"
grep -q -e '^/usr/bin/' -e '^/usr/lib/' "$scratch/data-files" && fail "the data package holds programs"
if grep -q -e '/Quillmere4.3$' -e '/dist/' -e '/Setup$' "$scratch/files"; then fail "the package holds build-tree names"; fi

# --- lintian: no error, no warning ---------------------------------------------
# With every tag shown (experimental, informational and pedantic ones too):
# errors and warnings fail the test; the rest is printed with its reason.
if command -v lintian >/dev/null; then
  lintian -EvIL +pedantic --tag-display-limit 0 "$deb" "$data" >"$scratch/lintian.log" 2>&1
  cat "$scratch/lintian.log"
  if grep -q -e '^E: ' -e '^W: ' "$scratch/lintian.log"; then fail "lintian reports errors or warnings"; fi
  # The private module needs no ldconfig: the packages have no maintainer scripts.
  for d in "$deb" "$data"; do
    dpkg-deb --ctrl-tarfile "$d" | tar -t | grep -q -e postinst -e postrm && fail "$(basename "$d") has maintainer scripts"
  done
else
  echo "note: lintian is not installed; its check is left out"
fi

# --- Unpacked and run ------------------------------------------------------------
root="$scratch/root"
dpkg -x "$deb" "$root" && dpkg -x "$data" "$root" || { echo "FAIL: dpkg -x"; exit 1; }
export XDG_DATA_HOME="$scratch/data" HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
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

# --- Installed, used and removed ---------------------------------------------------
# Only as root, and only where neither package is installed already: the
# system is left as it was found.
installed_run() {
  local dpkg_try
  dpkg_try() {  # dpkg, waiting while another dpkg holds its lock
    for _ in $(seq 60); do
      "$@" >>"$scratch/dpkg.log" 2>&1 && return 0
      grep -q 'lock' "$scratch/dpkg.log" || return 1
      sleep 2
    done
    return 1
  }
  dpkg_try dpkg -i "$data" "$deb" || { cat "$scratch/dpkg.log"; fail "dpkg -i did not install both packages"; return; }
  [ -x /usr/bin/quillmere ] && [ -f /usr/share/quillmere/vocE-R ] || fail "the installed files are missing"
  man -w -L ru quillmere-cli 2>/dev/null | grep -q '/ru/' || fail "man -L ru quillmere-cli finds no Russian page"
  rm -rf "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"/*
  QT_QPA_PLATFORM=offscreen QUILLMERE_SPEECH_ENGINE=none /usr/bin/quillmere >"$scratch/installed.log" 2>&1 &
  local first=$!
  for _ in $(seq 100); do
    compgen -G "$XDG_RUNTIME_DIR/quillmere-*.socket" >/dev/null && break
    sleep 0.1
  done
  compgen -G "$XDG_RUNTIME_DIR/quillmere-*.socket" >/dev/null || fail "the installed quillmere does not listen"
  timeout 30 env QT_QPA_PLATFORM=offscreen /usr/bin/quillmere --lookup word >"$scratch/lookup.log" 2>&1
  local rc=$?
  [ $rc -eq 0 ] || fail "quillmere --lookup word exited with $rc: $(cat "$scratch/lookup.log")"
  kill -0 "$first" 2>/dev/null || fail "the running quillmere ended: $(cat "$scratch/installed.log")"
  kill "$first" 2>/dev/null
  wait "$first" 2>/dev/null
  dpkg_try dpkg --purge quillmere quillmere-data || { cat "$scratch/dpkg.log"; fail "dpkg --purge failed"; }
  for f in /usr/bin/quillmere /usr/bin/quillmere-cli /usr/lib/quillmere /usr/share/quillmere \
    /usr/share/doc/quillmere /usr/share/doc/quillmere-data /usr/share/man/ru/man1/quillmere-cli.1.gz \
    /usr/share/applications/org.quillmere.Quillmere.desktop; do
    [ -e "$f" ] && fail "$f is left after the packages were removed"
  done
  echo "installed, looked a word up in the running program, removed"
}
if [ "$(id -u)" -ne 0 ]; then
  echo "note: not root; installing the packages is left out"
elif dpkg -s quillmere >/dev/null 2>&1 || dpkg -s quillmere-data >/dev/null 2>&1; then
  echo "note: quillmere is installed on this system; installing the packages is left out"
else
  installed_run
fi

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "packages built, unpacked, run, installed and removed: all checks passed"
