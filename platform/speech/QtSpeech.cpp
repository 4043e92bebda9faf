/*
 * Chooses and drives a Qt text-to-speech engine behind the Speech interface. Each public method
 * goes through available(), which runs start() on first use. start() tries the engines engineOrder
 * ranks, keeps the first one built without error in engine_ (set to an English locale where it
 * offers one), or else leaves its explanation in reason_. sayAndWait blocks in a local event loop
 * until speech ends, fails or times out.
 */
#include "platform/speech/QtSpeech.h"

#include <QEventLoop>
#include <QLocale>
#include <QStandardPaths>
#include <QTimer>

namespace quill {

QtSpeech::QtSpeech() = default;
QtSpeech::~QtSpeech() = default;

// An explicit choice is used alone or not at all: chosen "flite" with installed {speechd, flite}
// gives {flite}, and with flite not installed gives an empty list, so start() tries nothing.
QStringList QtSpeech::engineOrder(const QStringList& installed, const QString& chosen, bool daemonInstalled) {
    if (!chosen.isEmpty())
        return installed.contains(chosen) ? QStringList{chosen} : QStringList{};
    QStringList order;
    // speech-dispatcher speaks with the voices the user has set up, but only
    // where its daemon is installed; flite needs nothing more.
    if (daemonInstalled && installed.contains(QLatin1String("speechd")))
        order.append(QStringLiteral("speechd"));
    if (installed.contains(QLatin1String("flite")))
        order.append(QStringLiteral("flite"));
    return order;
}

void QtSpeech::start() {
    if (started_)
        return;
    // Set before any engine is tried, so a start that found no engine is not repeated on later
    // calls.
    started_ = true;
    const QString chosen = qEnvironmentVariable("QUILLMERE_SPEECH_ENGINE");
    const bool daemon = !QStandardPaths::findExecutable(QStringLiteral("speech-dispatcher")).isEmpty();
    const QStringList order = engineOrder(QTextToSpeech::availableEngines(), chosen, daemon);
    for (const QString& name : order) {
        auto engine = std::make_unique<QTextToSpeech>(name);
        if (engine->state() == QTextToSpeech::Error)
            continue;
        // English, in the engine's own English voice where it has one.
        const QList<QLocale> locales = engine->availableLocales();
        for (const QLocale& locale : locales) {
            if (locale.language() == QLocale::English) {
                engine->setLocale(locale);
                break;
            }
        }
        engine_ = std::move(engine);
        return;
    }
    // Reached when no engine could be made. The message names the chosen engine only when one was
    // named, is not "none" and left nothing to try; every other case takes NoSpeech's reason.
    reason_ = order.isEmpty() && !chosen.isEmpty() && chosen != QLatin1String("none")
                  ? QStringLiteral("Озвучивание недоступно: синтезатор речи «%1» не установлен").arg(chosen)
                  : NoSpeech().unavailableReason();
}

bool QtSpeech::available() {
    start();
    // An engine that failed (no sound device, say) speaks no more.
    return engine_ && engine_->state() != QTextToSpeech::Error;
}

QString QtSpeech::unavailableReason() {
    if (available())
        return QString();
    if (engine_)
        return QStringLiteral("Синтезатор речи не смог произнести слово: %1").arg(engine_->errorString());
    return reason_;
}

void QtSpeech::say(const QString& text) {
    if (available())
        engine_->say(text);
}

Outcome QtSpeech::sayAndWait(const QString& text, int timeoutMs) {
    if (!available())
        return Outcome::failure(unavailableReason());
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    bool spoke = false;
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Ready ends the wait only once Speaking has been seen, so a Ready reported before speech
    // begins does not end it; Error ends it at once.
    QObject::connect(engine_.get(), &QTextToSpeech::stateChanged, &loop, [&](QTextToSpeech::State state) {
        if (state == QTextToSpeech::Speaking)
            spoke = true;
        else if (state == QTextToSpeech::Error || (spoke && state == QTextToSpeech::Ready))
            loop.quit();
    });
    engine_->say(text);
    // A say() that fails at once skips the loop and returns the failure without waiting out the
    // timeout.
    if (engine_->state() != QTextToSpeech::Error) {
        timeout.start(timeoutMs);
        loop.exec();
    }
    if (engine_->state() == QTextToSpeech::Error)
        return Outcome::failure(unavailableReason());
    return {};
}

}  // namespace quill
