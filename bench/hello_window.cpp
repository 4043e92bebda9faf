// A Qt Widgets hello world built with the same Qt and flags as the programs:
// the peer of Quillmere4.3's time to its first window (bench_pairs.sh).
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel hello(QStringLiteral("Hello, world"));
    hello.resize(227, 391);  // the main window's size
    hello.show();
    return app.exec();
}
