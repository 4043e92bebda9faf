#pragma once
// Writes small zip archives for the tests (books made by hand, hostile
// archives) with libzip, entries in the order given.

#include <zip.h>

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace quill::test {

struct ZipEntry {
    QString name;
    QByteArray bytes;
    bool stored = false;     // no compression (an EPUB's mimetype)
    bool encrypted = false;  // AES-256 with a password
};

/// False where libzip could not write the archive (or cannot encrypt).
inline bool writeZip(const QString& path, const std::vector<ZipEntry>& entries) {
    int error = 0;
    zip_t* z = zip_open(path.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z)
        return false;
    // The buffers must live until zip_close writes them.
    std::vector<QByteArray> keep;
    keep.reserve(entries.size());
    for (const ZipEntry& e : entries) {
        keep.push_back(e.bytes);
        zip_source_t* s = zip_source_buffer(z, keep.back().constData(), zip_uint64_t(keep.back().size()), 0);
        const zip_int64_t i = zip_file_add(z, e.name.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
        if (i < 0) {
            zip_source_free(s);
            zip_discard(z);
            return false;
        }
        zip_set_file_compression(z, zip_uint64_t(i), e.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9);
        if (e.encrypted && zip_file_set_encryption(z, zip_uint64_t(i), ZIP_EM_AES_256, "secret") != 0) {
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0;
}

}  // namespace quill::test
