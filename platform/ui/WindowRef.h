#pragma once
// A program-wide reference to a window: the window is created with its
// designed contents on first use, and anew after the user closed it (a
// closed Form deletes itself).  A reference can also be given a new window,
// dropping the one it held; a dropped window stays as it was (loaded and
// hidden) until the program ends, unless the reference releases dropped
// windows: then a window that no longer has a place is deleted (once its
// handlers have returned) and gives its memory back.

#include <QPointer>
#include <functional>
#include <utility>

namespace quill {

template <class W>
class WindowRef {
public:
    explicit WindowRef(std::function<W*()> factory = {}) : factory_(std::move(factory)) {}

    void setFactory(std::function<W*()> factory) { factory_ = std::move(factory); }

    /// The window, created first when the reference holds none.
    W* get() {
        if (!window_)
            window_ = factory_();
        return window_;
    }
    W* operator->() { return get(); }

    /// The window if one is held, without creating one.
    W* peek() const { return window_; }
    bool holds() const { return !window_.isNull(); }

    /// Deletes the windows this reference drops (see the header comment).
    void setReleaseDropped(bool on) { release_ = on; }

    /// Puts a freshly created window into the reference and returns it.
    W* renew() {
        release();
        window_ = factory_();
        return window_;
    }
    void drop() {
        release();
        window_ = nullptr;
    }

private:
    void release() {
        if (release_ && window_) {
            window_->hide();
            window_->deleteLater();
        }
    }

    std::function<W*()> factory_;
    QPointer<W> window_;
    bool release_ = false;
};

}  // namespace quill
