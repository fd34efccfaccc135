#include "platform/widgets/WindowStacking.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

namespace ambrel::platform {

namespace {

// The X server's root window as a window of Qt's, made once; nullptr without an X server.
QWindow* rootWindow() {
    static QPointer<QWindow> root;
    if (!root.isNull()) return root;
    const auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr) return nullptr;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (screen == nullptr) return nullptr;
    root = QWindow::fromWinId(screen->root);
    // Qt's window over it goes with the application; the root window itself stays.
    if (root) static_cast<QObject*>(root)->setParent(QCoreApplication::instance());
    return root;
}

}  // namespace

void belongToTheProgram(QWidget& window) {
    QWindow* root = rootWindow();
    if (root == nullptr || !window.isWindow()) return;
    // The transient parent is written when the native window is shown; it needs one to hold it.
    window.winId();
    if (QWindow* handle = window.windowHandle(); handle != nullptr && handle->transientParent() != root) {
        handle->setTransientParent(root);
    }
}

}  // namespace ambrel::platform
