#pragma once
// The system's speech engine through Qt TextToSpeech: speech-dispatcher
// where its daemon is installed, else flite (which needs no daemon).  The
// variable QUILLMERE_SPEECH_ENGINE names the engine to use ("none": none).
// The engine is made on first use.

#include <QTextToSpeech>
#include <memory>

#include "platform/Outcome.h"
#include "platform/Speech.h"

namespace quill {

class QtSpeech final : public Speech {
public:
    QtSpeech();
    ~QtSpeech() override;

    bool available() override;
    QString unavailableReason() override;
    void say(const QString& text) override;

    /// Speaks `text` and waits, running the event loop, until the engine
    /// has finished or `timeoutMs` has passed.  A failure when it could not
    /// speak, with unavailableReason() or the engine's error.
    Outcome sayAndWait(const QString& text, int timeoutMs);

    /// The engines to try, in order, for the engines installed and the
    /// environment's choice (empty or unset: the default order).
    static QStringList engineOrder(const QStringList& installed, const QString& chosen, bool daemonInstalled);

private:
    void start();

    bool started_ = false;
    std::unique_ptr<QTextToSpeech> engine_;
    QString reason_;
};

}  // namespace quill
