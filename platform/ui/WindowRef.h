#pragma once
// A program-wide reference to a window: the window is created with its
// designed contents on first use, and anew after the user closed it (a
// closed Form deletes itself).  A reference can also be given a new window,
// dropping the one it held; a dropped window stays as it was (loaded and
// hidden) until the program ends.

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

    /// Puts a freshly created window into the reference and returns it.
    W* renew() {
        window_ = factory_();
        return window_;
    }
    void drop() { window_ = nullptr; }

private:
    std::function<W*()> factory_;
    QPointer<W> window_;
};

}  // namespace quill
