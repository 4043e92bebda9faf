// vocbuild [--source FOLDER] --out FOLDER
// Builds vocE-R and vocR-E from mueller7-dict into FOLDER.
// Exit codes: 0 built, 1 missing or damaged source, unwritable folder or a
// failed check, 2 bad usage.
#include <QCoreApplication>
#include <QTextStream>

#include "tools/vocbuild/VocBuild.h"

namespace {

int usage() {
    QTextStream(stderr) << "Использование: vocbuild [--source ПАПКА] --out ПАПКА\n"
                           "  --source  папка с mueller7.index и mueller7.dict.dz (по умолчанию /usr/share/dictd)\n"
                           "  --out     папка, куда записать vocE-R и vocR-E\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    QString source = QStringLiteral("/usr/share/dictd");
    QString out;
    while (!args.isEmpty()) {
        const QString option = args.takeFirst();
        if ((option == QLatin1String("--source") || option == QLatin1String("--out")) && !args.isEmpty()) {
            (option == QLatin1String("--source") ? source : out) = args.takeFirst();
        } else {
            return usage();
        }
    }
    if (out.isEmpty())
        return usage();

    const quill::Result<quill::vocbuild::BuildResult> built = quill::vocbuild::buildDictionaries(source, out);
    if (!built) {
        QTextStream(stderr) << "vocbuild: " << built.message() << '\n';
        return 1;
    }
    QTextStream(stdout) << built->report();
    return 0;
}
