#pragma once
// Small source dictionaries in dictd form written by the tests, and a
// completion list for translation requests.

#include <gtest/gtest.h>
#include <zlib.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <utility>
#include <vector>

#include "../platform/QtPrinters.h"
#include "dictionary/Translation.h"

namespace quill::test {

/// `data` gzip-compressed (what dictzip writes, without its extra field).
inline QByteArray gzipped(const QByteArray& data) {
    z_stream s{};
    deflateInit2(&s, Z_BEST_SPEED, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&s, uLong(data.size()))) + 64, Qt::Uninitialized);
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    s.avail_in = uInt(data.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = uInt(out.size());
    deflate(&s, Z_FINISH);
    out.resize(qsizetype(s.total_out));
    deflateEnd(&s);
    return out;
}

/// A number in dictd's base-64 digits.
inline QByteArray dictdNumber(qint64 n) {
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    QByteArray out;
    do {
        out.prepend(kDigits[n % 64]);
        n /= 64;
    } while (n > 0);
    return out;
}

/// A source dictionary: index words and their articles (UTF-8 text).
struct SourceDict {
    std::vector<std::pair<QString, QString>> articles;

    QByteArray data() const {
        QByteArray d;
        for (const auto& a : articles)
            d += a.second.toUtf8();
        return d;
    }
    QByteArray index() const {
        QByteArray idx;
        qint64 offset = 0;
        for (const auto& a : articles) {
            const qint64 length = a.second.toUtf8().size();
            idx += a.first.toUtf8() + '\t' + dictdNumber(offset) + '\t' + dictdNumber(length) + '\n';
            offset += length;
        }
        return idx;
    }
    /// Writes NAME.index and NAME.dict.dz into `folder`.
    void write(const QString& folder, const QString& name = QStringLiteral("mueller7")) const {
        writeFile(QDir(folder).filePath(name + QStringLiteral(".index")), index());
        writeFile(QDir(folder).filePath(name + QStringLiteral(".dict.dz")), gzipped(data()));
    }
    static void writeFile(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        f.write(bytes);
    }
};

/// The articles of the fixture dictionary, in Mueller's layout.
inline SourceDict muellerSample() {
    SourceDict d;
    d.articles = {
        {"00-database-short", "00-database-short\n     Sample\n"},
        {"'d", "'d\n   [-d] _сокр. _разг. от had, would\n"},
        {"_разг.", "_разг.\n   colloquial разговорное слово\n"},
        {"act", "act\n   [ækt] _n. дело, поступок\n"},
        {"bat",
         "bat\n   _I  [bæt] _n. летучая мышь\n   _II [bæt] _n. бита\n   _III[bæt] _v. моргать\n"
         "   _IV [bæt] _n. кутёж\n   _V  [bæt] _n. язык\n   _VI [bæt] _n. ватин\n"},
        {"box", "box\n   [bɘks] _n. коробка, ящик\n"},
        {"cat",
         "cat\n   _I  [kæt]\n      1. _n.\n         1) кот; кошка; tom cat кот\n"
         "         2) _зоол. животное семейства кошачьих\n      2. _v.\n         1) бить плетью\n"
         "   _II [kæt] _n. _разг. гусеничный трактор\n"},
        {"city", "city\n   [↗sɪtɪ] _n. город\n"},
        {"d", "D\n   d [di:] _n. (_pl. Ds, D's [di:z])\n   1) 4-я буква англ. алфавита\n   2) _муз. ре\n"},
        {"go", "go\n   [gɜʊ] _v. (went - gone) идти, ходить\n"},
        {"honey", "honey\n   [↗hʌnɪ] _n. мёд\n"},
        {"i", "I\n   [aɪ] _pron. я\n"},
        {"iceland", "Iceland\n   [↗aɪslɜnd] _n. Исландия\n"},
        {"mead", "mead\n   [mi:d] _n. мёд (напиток)\n"},
        {"quick", "quick\n   [kwɪk] _a. быстрый, скорый\n"},
        {"read", "read\n   [ri:d] _v. читать\n"},
        {"run",
         "run\n   [rʌn]\n   1. _n.\n      1) бег\n   2. _v. (ran - run)\n      1) бежать; бегать\n"
         "      2) двигаться, передвигаться (обыкн. быстро)\n"},
        {"'tis", "'tis\n   It is\n"},
        {"use", "use\n   1. _n. [jʊ:s] употребление\n   2. _v. [jʊ:z] употреблять\n"},
        {"walk", "walk\n   [wɘ:k]\n   1. _n. ходьба\n   2. _v. ходить, идти\n"},
    };
    return d;
}

}  // namespace quill::test
