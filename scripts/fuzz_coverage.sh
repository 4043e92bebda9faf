#!/usr/bin/env bash
# Line coverage of each parser by its harness's corpus (tests/fuzz/corpus/NAME),
# with clang's source-based coverage: builds the harnesses instrumented
# (QUILL_FUZZ_COVERAGE) in build-fuzz-cov/, runs each once over its corpus
# and prints, per harness, the lines of the parser it targets (the functions
# that read the outside data: the entry point and what it calls, named
# below) covered of the lines it has, and for reference the whole files
# those functions live in (which also hold writers, resets and the like
# that no harness reaches).
#   scripts/fuzz_coverage.sh [NAME...]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${QUILL_COVERAGE_DIR:-build-fuzz-cov}
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja -DQUILL_FUZZ=ON -DQUILL_FUZZ_COVERAGE=ON -DQUILL_BENCH=OFF \
    -DQUILL_DICTIONARIES=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ > /dev/null
fi
cmake --build "$dir" --target fuzz_all -j "$(nproc)"

# The parser each harness stands for: its source files (for the whole-file
# figures), then its functions: NAME (a function of namespace quill),
# A::B (B of class or namespace A), A::* (every member of A), FILE:NAME (a
# function local to FILE) or FILE:* (every function local to FILE).  Every
# overload, instantiation and lambda of a listed function counts.
declare -A files=(
  [dictionary]="dictionary/VocTable.cpp dictionary/VocLines.h dictionary/Translation.cpp"
  [counter]="frequency/TextCount.cpp frequency/WordTally.cpp frequency/WordCount.cpp frequency/ListItem.cpp"
  [export]="frequency/FrequencyExport.cpp frequency/ListItem.cpp"
  [known]="frequency/KnownWords.cpp frequency/KnownIndex.cpp"
  [options]="settings/Bgn.cpp"
  [codepage]="platform/Codepage1251.cpp platform/Text16.cpp"
  [paths]="platform/DriveTable.cpp"
  [vocbuild]="tools/vocbuild/Article.cpp tools/vocbuild/DictdSource.cpp"
  [cards]="frequency/StudyCards.cpp frequency/PlainText.cpp"
  [import]="frequency/KnownImport.cpp frequency/PlainText.cpp"
  [english]="english/EnglishWords.cpp frequency/TextCount.cpp frequency/WordTally.cpp"
  [subtitles]="texts/Subtitles.cpp texts/TextSink.cpp"
  [html]="texts/Markup.cpp texts/DocumentText.cpp texts/BookText.cpp texts/TextSink.cpp"
  [fb2]="texts/Markup.cpp texts/DocumentText.cpp texts/BookText.cpp texts/ZipArchive.cpp"
  [epub]="texts/Markup.cpp texts/DocumentText.cpp texts/BookText.cpp texts/ZipArchive.cpp"
  [office]="texts/Markup.cpp texts/DocumentText.cpp texts/BookText.cpp texts/ZipArchive.cpp"
)
declare -A functions=(
  # Loading a dictionary's bytes into the table and reading its entries back.
  [dictionary]="Translation::LoadVocBytes VocCore::appendBytes voclines::forEachLine ChunkScanner::*
                voclines::maskFunction voclines::masksAvx2 voclines::masksSse2 VocCore::entryKeyInto VocCore::entryKey
                VocCore::entryText VocCore::entryMark VocTable.cpp:markOf VocCore::isNumberedEntry
                VocCore::compareWithKey KeyFormTable::KeyFormTable"
  # Splitting a text into words, counting them, and the list made of them.
  [counter]="TextCount.cpp:* TextCounter::countBytes TextCounter::run WordRanking::appendItemText WordRanking::itemText
             wordCount::countBytes wordCount::resultOf WordTally::addBatch WordTally::addAt WordTally::addLongAt
             WordTally::addInSlot WordTally::insert WordTally::grow WordTally::rehash WordTally::hashOf
             WordTally::sameFolded WordTally::allocateSlots WordTally::slotOf listItemText"
  # Looking up each listed word and writing the lines of the export.
  [export]="frequencyDictionary itemWord"
  # Reading the known-words file into the index, and the index it fills
  # (but for isFirstCopy, which only the listing of the words uses; marking,
  # which the harness also runs, writes the file rather than reading it).
  [known]="loadKnownWords loadKnownBytes KnownIndex.cpp:* KnownIndex::letterOf KnownIndex::at KnownIndex::count
           KnownIndex::wordBytes KnownIndex::word KnownIndex::clear KnownIndex::reserve KnownIndex::slotOf
           KnownIndex::rehash KnownIndex::add KnownIndex::contains KnownIndex::rowBound KnownIndex::growRowBound"
  # Reading the options record and settling its values.
  [options]="Bgn::readOptions Options::fromBytes Options::toBytes Bgn::settleDefaults loadModeText"
  # Code page 1251 to text and back.
  [codepage]="cp1251ToText textToCp1251 cp1251ToChar cp1251FromChar"
  # A Windows path to a host path and back; a host file name's bytes to text
  # and back.
  [paths]="DriveTable::toHost DriveTable::toWindows DriveTable::driveLetterOf DriveTable.cpp:cleanHost
           DriveTable.cpp:hostContains DriveTable::isMapped DriveTable::hostFolder DriveTable::hostName
           DriveTable::hostBytes DriveTable.cpp:utf8SequenceAt"
  # The dictd source: index numbers, gzip data, articles and their glosses.
  [vocbuild]="Article.cpp:* DictdSource.cpp:* vocbuild::decodeDictdNumber vocbuild::gunzip vocbuild::readDictd
              vocbuild::toCodePage vocbuild::parseArticle vocbuild::renderHomonym vocbuild::russianGlosses
              Homonym::isEmpty"
  # Decoding a text and finding the first sentence of each word.
  [cards]="StudyCards.cpp:* firstSentences decodePlainText"
  # Decoding a word list, splitting it into words and adding them.
  [import]="KnownImport.cpp:* parseWordList knownFileCanHold importKnownWords decodePlainText"
  # Cutting a text into words by the rules of English, and their letter case.
  [english]="EnglishWords.cpp:* EnglishWordReader::* lowerLatin WordTally::addCased WordTally::addCasedAt
           WordTally::addCasedLongAt WordTally::settleCase"
  # The books' readers: the cues of subtitles; the markup of web pages, FB2,
  # EPUB and office documents (each format's own handlers), and the archives
  # that hold them.
  [subtitles]="Subtitles.cpp:* readSubtitles TextSink::*"
  [html]="Markup.cpp:* MarkupParser::* parseMarkup attributeValue hasAttribute DocumentText::start DocumentText::end
          DocumentText::characters DocumentText.cpp:oneOf DocumentText::startHtml DocumentText::endHtml
          DocumentText.cpp:htmlHidden DocumentText.cpp:htmlBlock BookText.cpp:parseFile BookText.cpp:htmlEncodingOf"
  [fb2]="Markup.cpp:* MarkupParser::* parseMarkup attributeValue hasAttribute DocumentText::start DocumentText::end
          DocumentText::characters DocumentText.cpp:oneOf DocumentText::startFb2 DocumentText::endFb2
         DocumentText.cpp:fb2Block BookText.cpp:parseFile BookText.cpp:parseEntry BookText.cpp:fromZipRead
         BookText.cpp:readFb2Zip ZipArchive::*"
  [epub]="Markup.cpp:* MarkupParser::* parseMarkup attributeValue hasAttribute DocumentText::start DocumentText::end
          DocumentText::characters DocumentText.cpp:oneOf DocumentText::startHtml DocumentText::endHtml
          DocumentText.cpp:htmlHidden DocumentText.cpp:htmlBlock DocumentText.cpp:epubNavigation BookText.cpp:parseEntry
          BookText.cpp:fromZipRead BookText.cpp:readMetadata BookText.cpp:resolveHref BookText.cpp:readEpub
          ZipArchive::*"
  [office]="Markup.cpp:* MarkupParser::* parseMarkup attributeValue hasAttribute DocumentText::start DocumentText::end
          DocumentText::characters DocumentText.cpp:oneOf DocumentText::startDocx DocumentText::endDocx
            DocumentText::startOdt DocumentText::endOdt BookText.cpp:parseEntry BookText.cpp:fromZipRead
            BookText.cpp:readDocx BookText.cpp:readOdt ZipArchive::*"
)

# The regular expression for one entry of that list, on mangled names: each
# part of a name is its length and its letters; a name then ends (E), takes
# template arguments (I) or is a constructor (C).  A plain NAME is one
# directly in namespace quill.
pattern() {
  local entry=$1 file name out="" part
  if [[ $entry == *.cpp:* ]]; then
    file=${entry%%:*}
    name=${entry#*:}
    [ "$name" = "*" ] && { echo "^${file//./\\.}:"; return; }
    echo "^${file//./\\.}:.*${#name}$name[EIC]"
    return
  fi
  if [[ $entry != *::* ]]; then
    echo "^(.*:)?_ZZ?N5quill${#entry}$entry[EIC]"
    return
  fi
  local parts
  IFS=: read -ra parts <<< "$entry"
  for part in "${parts[@]}"; do
    [ -n "$part" ] || continue
    if [ "$part" = "*" ]; then
      echo "^(.*:)?_ZZ?NK?5quill.*$out[0-9CD]"
      return
    fi
    out="$out${#part}$part"
  done
  echo "^(.*:)?_ZZ?NK?5quill.*$out[EIC]"
}
names=("$@")
[ ${#names[@]} -gt 0 ] || names=(dictionary counter export known options codepage paths vocbuild cards import english
  subtitles html fb2 epub office)
mkdir -p "$dir/coverage"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp"
printf '%-18s %-22s %s\n' harness "parser lines" "whole files (lines)"
for name in "${names[@]}"; do
  raw="$dir/coverage/$name.profraw"
  data="$dir/coverage/$name.profdata"
  rm -f "$raw"
  LLVM_PROFILE_FILE="$raw" "$dir/bin/fuzz_$name" -runs=0 -detect_leaks=0 "tests/fuzz/corpus/$name" \
    > "$dir/coverage/$name.log" 2>&1
  llvm-profdata merge -sparse "$raw" -o "$data"
  regex=""
  for f in ${functions[$name]}; do regex="$regex|$(pattern "$f")"; done
  regex=${regex#|}
  # Each source line once (its number and text), covered when any of the
  # functions' views runs it: a lambda's lines show in its own view and in
  # its caller's, a template's in each instantiation's.
  parser=$(llvm-cov show "$dir/bin/fuzz_$name" -instr-profile="$data" -name-regex="$regex" |
    awk -F'|' '
      NF >= 3 && $1 ~ /^ *[0-9]+$/ {
        count = $2; gsub(/ /, "", count)
        if (count == "") next
        key = ($1 + 0) "|" substr($0, index($0, $3))
        lines[key] = lines[key] || (count != "0")
      }
      END { for (k in lines) { total++; covered += lines[k] }
            printf "%d/%d %.1f%%", covered, total, total ? 100 * covered / total : 0 }')
  whole=$(llvm-cov report "$dir/bin/fuzz_$name" -instr-profile="$data" | sed 's|^'"$PWD"'/||' |
    awk -v want="${files[$name]}" '
      BEGIN { n = split(want, w, " "); for (i = 1; i <= n; i++) keep[w[i]] = 1 }
      { f = $1; sub(/^.*\.\.\//, "", f) }
      f in keep { printf "%s %s%s", sep, f, " " $10; sep = "," }')
  printf '%-18s %-22s %s\n' "fuzz_$name" "$parser" "$whole"
done
