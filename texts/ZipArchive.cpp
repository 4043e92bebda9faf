#include "texts/ZipArchive.h"

#include <zip.h>

#include <memory>

#include "platform/DriveTable.h"
#include "platform/LoadedLibrary.h"

namespace quill {
namespace {

// libzip, opened on the first archive rather than linked: it brings
// OpenSSL's crypto library, whose thousands of relocations every start of
// the programs would pay for a book they may never open.  The functions
// used here, found by name in the library the headers are of.
struct LibZip {
    decltype(&::zip_open) open = nullptr;
    decltype(&::zip_discard) discard = nullptr;
    decltype(&::zip_get_num_entries) numEntries = nullptr;
    decltype(&::zip_get_name) name = nullptr;
    decltype(&::zip_name_locate) locate = nullptr;
    decltype(&::zip_stat_init) statInit = nullptr;
    decltype(&::zip_stat_index) statIndex = nullptr;
    decltype(&::zip_fopen_index) fopenIndex = nullptr;
    decltype(&::zip_fread) fread = nullptr;
    decltype(&::zip_fclose) fclose = nullptr;
    decltype(&::zip_get_error) error = nullptr;
    decltype(&::zip_file_get_error) fileError = nullptr;
    decltype(&::zip_error_code_zip) errorCode = nullptr;
};

const LibZip* libzip() {
    static const LibZip* const loaded = []() -> const LibZip* {
        static LoadedLibrary library(QUILL_LIBZIP_SONAME);
        static LibZip z;
        library.take(z.open, "zip_open");
        library.take(z.discard, "zip_discard");
        library.take(z.numEntries, "zip_get_num_entries");
        library.take(z.name, "zip_get_name");
        library.take(z.locate, "zip_name_locate");
        library.take(z.statInit, "zip_stat_init");
        library.take(z.statIndex, "zip_stat_index");
        library.take(z.fopenIndex, "zip_fopen_index");
        library.take(z.fread, "zip_fread");
        library.take(z.fclose, "zip_fclose");
        library.take(z.error, "zip_get_error");
        library.take(z.fileError, "zip_file_get_error");
        library.take(z.errorCode, "zip_error_code_zip");
        return library.complete() ? &z : nullptr;
    }();
    return loaded;
}

}  // namespace

ZipArchive::~ZipArchive() {
    if (archive_)
        libzip()->discard(archive_);
}

Outcome ZipArchive::open(const QString& hostPath) {
    const LibZip* z = libzip();
    if (!z)
        return Outcome::failure(LoadedLibrary::missing(QUILL_LIBZIP_SONAME));
    int error = 0;
    archive_ = z->open(DriveTable::hostBytes(hostPath).constData(), ZIP_RDONLY, &error);
    if (archive_)
        return {};
    return Outcome::failure(error == ZIP_ER_NOZIP || error == ZIP_ER_INCONS
                                ? QStringLiteral("файл повреждён: это не архив zip или его оглавление испорчено")
                                : QStringLiteral("архив не открывается (код ошибки libzip %1)").arg(error));
}

QStringList ZipArchive::names() const {
    QStringList out;
    const zip_int64_t n = libzip()->numEntries(archive_, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        if (const char* name = libzip()->name(archive_, zip_uint64_t(i), ZIP_FL_ENC_GUESS))
            out.append(QString::fromUtf8(name));
    }
    return out;
}

bool ZipArchive::contains(const QString& name) const {
    return libzip()->locate(archive_, name.toUtf8().constData(), ZIP_FL_ENC_GUESS) >= 0;
}

Outcome ZipArchive::read(const QString& name, const std::function<Outcome(const char*, qsizetype)>& consume) {
    const zip_int64_t index = libzip()->locate(archive_, name.toUtf8().constData(), ZIP_FL_ENC_GUESS);
    if (index < 0)
        return Outcome::failure(QStringLiteral("в архиве нет части «%1»").arg(name));
    zip_stat_t st;
    libzip()->statInit(&st);
    if (libzip()->statIndex(archive_, zip_uint64_t(index), 0, &st) != 0)
        return Outcome::failure(QStringLiteral("часть «%1» повреждена").arg(name));
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
        return Outcome::failure(
            QStringLiteral("книга зашифрована (защита DRM или пароль): часть «%1» не читается").arg(name));
    const qint64 compressed = (st.valid & ZIP_STAT_COMP_SIZE) ? qint64(st.comp_size) : 0;
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(libzip()->fopenIndex(archive_, zip_uint64_t(index), 0),
                                                           libzip()->fclose);
    if (!file) {
        const int code = libzip()->errorCode(libzip()->error(archive_));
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
        const zip_int64_t n = libzip()->fread(file.get(), buffer.get(), kBlock);
        if (n < 0) {
            const int code = libzip()->errorCode(libzip()->fileError(file.get()));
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
