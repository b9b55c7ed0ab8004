// Close requests that come from the window system while a modal box of the game is open.
//
// Qt drops a request to close a window that a modal box blocks. The game instead honours it: the
// box ends, the running handler hurries to its end and the window closes. So the request is
// caught where it comes in, before Qt looks at it. Only X11 needs this; elsewhere nothing is
// watched.
#pragma once

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <functional>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace kelvarn {

class CloseRequestWatch : public QAbstractNativeEventFilter {
public:
    // Calls `onRequest` for each request to close `window`; when it gives true, the request is
    // taken and Qt does not see it.
    CloseRequestWatch(const QWidget& window, std::function<bool()> onRequest);
    ~CloseRequestWatch() override;
    CloseRequestWatch(const CloseRequestWatch&) = delete;
    CloseRequestWatch& operator=(const CloseRequestWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    const QWidget& window_;
    std::function<bool()> onRequest_;
    bool installed_ = false;
    std::uint32_t protocols_ = 0;    // the atom WM_PROTOCOLS
    std::uint32_t deleteWindow_ = 0; // the atom WM_DELETE_WINDOW
};

} // namespace kelvarn
