/*
 * Picks out, among the X11 events Qt is about to handle, the client message that asks one window
 * to close, and lets a callback decide whether Qt still sees it. The constructor looks up the two
 * atoms that mark such a message and installs the filter only when it has both. Built without XCB,
 * the class watches nothing.
 */
#include "qt/close_request.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

#if defined(KELVARN_XCB) && QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#define KELVARN_WATCH_XCB 1
#endif

namespace kelvarn {

#ifdef KELVARN_WATCH_XCB
namespace {

// Waits for the X server's answer and gives 0, which is no valid atom, on failure. The caller of
// xcb owns the reply and frees it.
std::uint32_t atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply) return 0;
    const std::uint32_t value = reply->atom;
    std::free(reply);
    return value;
}

} // namespace
#endif

CloseRequestWatch::CloseRequestWatch(const QWidget& window, std::function<bool()> onRequest)
    : window_(window), onRequest_(std::move(onRequest)) {
#ifdef KELVARN_WATCH_XCB
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return;
    protocols_ = atom(connection, "WM_PROTOCOLS");
    deleteWindow_ = atom(connection, "WM_DELETE_WINDOW");
    if (protocols_ == 0 || deleteWindow_ == 0) return;
    QCoreApplication::instance()->installNativeEventFilter(this);
    installed_ = true;
#endif
}

CloseRequestWatch::~CloseRequestWatch() {
    if (installed_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool CloseRequestWatch::nativeEventFilter(const QByteArray& eventType, void* message,
                                          qintptr* result) {
    static_cast<void>(result);
#ifdef KELVARN_WATCH_XCB
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client, as a window manager's request is: 161 &
    // 0x7f gives 33, a client message.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    if (client->format != 32 || client->type != protocols_ ||
        client->data.data32[0] != deleteWindow_)
        return false;
    // winId() would create a native window just by asking; internalWinId() gives 0 while there is
    // none.
    const WId id = window_.internalWinId();
    if (id == 0 || client->window != static_cast<xcb_window_t>(id)) return false;
    return onRequest_();
#else
    static_cast<void>(eventType);
    static_cast<void>(message);
    return false;
#endif
}

} // namespace kelvarn
