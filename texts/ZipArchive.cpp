#include "texts/ZipArchive.h"

#include <zip.h>

#include <memory>

#include "platform/DriveTable.h"

namespace quill {

ZipArchive::~ZipArchive() {
    if (archive_)
        zip_discard(archive_);
}

Outcome ZipArchive::open(const QString& hostPath) {
    int error = 0;
    archive_ = zip_open(DriveTable::hostBytes(hostPath).constData(), ZIP_RDONLY, &error);
    if (archive_)
        return {};
    return Outcome::failure(error == ZIP_ER_NOZIP || error == ZIP_ER_INCONS
                                ? QStringLiteral("файл повреждён: это не архив zip или его оглавление испорчено")
                                : QStringLiteral("архив не открывается (код ошибки libzip %1)").arg(error));
}

QStringList ZipArchive::names() const {
    QStringList out;
    const zip_int64_t n = zip_get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        if (const char* name = zip_get_name(archive_, zip_uint64_t(i), ZIP_FL_ENC_GUESS))
            out.append(QString::fromUtf8(name));
    }
    return out;
}

bool ZipArchive::contains(const QString& name) const {
    return zip_name_locate(archive_, name.toUtf8().constData(), ZIP_FL_ENC_GUESS) >= 0;
}

Outcome ZipArchive::read(const QString& name, const std::function<Outcome(const char*, qsizetype)>& consume) {
    const zip_int64_t index = zip_name_locate(archive_, name.toUtf8().constData(), ZIP_FL_ENC_GUESS);
    if (index < 0)
        return Outcome::failure(QStringLiteral("в архиве нет части «%1»").arg(name));
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive_, zip_uint64_t(index), 0, &st) != 0)
        return Outcome::failure(QStringLiteral("часть «%1» повреждена").arg(name));
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
        return Outcome::failure(
            QStringLiteral("книга зашифрована (защита DRM или пароль): часть «%1» не читается").arg(name));
    const qint64 compressed = (st.valid & ZIP_STAT_COMP_SIZE) ? qint64(st.comp_size) : 0;
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen_index(archive_, zip_uint64_t(index), 0),
                                                           zip_fclose);
    if (!file) {
        const int code = zip_error_code_zip(zip_get_error(archive_));
        return Outcome::failure(code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_ENCRNOTSUPP
                                    ? QStringLiteral("книга зашифрована (защита DRM или пароль)")
                                    : QStringLiteral("часть «%1» повреждена или сжата неизвестным способом").arg(name));
    }
    const QString bomb =
        QStringLiteral("похоже на «zip-бомбу»: часть «%1» распаковывается в слишком большой объём").arg(name);
    constexpr qsizetype kBlock = qsizetype(64) << 10;
    auto buffer = std::make_unique<char[]>(kBlock);
    qint64 entryBytes = 0;
    for (;;) {
        if (cancel_ && cancel_->load(std::memory_order_relaxed))
            return Outcome::cancellation();
        const zip_int64_t n = zip_fread(file.get(), buffer.get(), kBlock);
        if (n < 0) {
            const int code = zip_error_code_zip(zip_file_get_error(file.get()));
            return Outcome::failure(
                code == ZIP_ER_CRC
                    ? QStringLiteral("файл повреждён: часть «%1» не сходится с контрольной суммой").arg(name)
                    : QStringLiteral("файл повреждён: часть «%1» не распаковывается").arg(name));
        }
        if (n == 0)
            return {};
        entryBytes += n;
        unpacked_ += n;
        if (entryBytes > limits_.maxEntryBytes || unpacked_ > limits_.maxArchiveBytes ||
            (entryBytes > TextLimits::kRatioFrom && entryBytes > limits_.maxRatio * std::max<qint64>(compressed, 1))) {
            return Outcome::failure(bomb);
        }
        if (Outcome consumed = consume(buffer.get(), qsizetype(n)); !consumed)
            return consumed;
    }
}

Result<QByteArray> ZipArchive::readAll(const QString& name, qint64 maxBytes) {
    QByteArray out;
    if (Outcome read =
            this->read(name,
                       [&](const char* data, qsizetype n) {
                           if (out.size() + n > maxBytes)
                               return Outcome::failure(QStringLiteral("часть «%1» слишком велика").arg(name));
                           out.append(data, n);
                           return Outcome();
                       });
        !read)
        return read;
    return out;
}

}  // namespace quill
