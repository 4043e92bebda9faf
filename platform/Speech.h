#pragma once
// Speaking an English word aloud: the outside world's speech engine behind
// one small interface, so the windows and the companion use the system's
// (platform/speech/QtSpeech.h) and a test its own stand-in.

#include <QString>

namespace quill {

class Speech {
public:
    virtual ~Speech() = default;
    /// True when a speech engine is there to speak.
    virtual bool available() = 0;
    /// Why nothing can be spoken, in Russian (for a tooltip or a message);
    /// empty while available().
    virtual QString unavailableReason() = 0;
    /// Starts speaking `text` in English; does not wait for the end.
    virtual void say(const QString& text) = 0;
};

/// No speech engine at all.
class NoSpeech final : public Speech {
public:
    bool available() override { return false; }
    QString unavailableReason() override {
        return QStringLiteral(
            "Озвучивание недоступно: синтезатор речи не найден "
            "(установите пакет qt6-speech-flite-plugin)");
    }
    void say(const QString&) override {}
};

}  // namespace quill
