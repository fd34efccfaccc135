#include "platform/widgets/WindowStacking.h"

#include "platform/widgets/WidgetHelpers.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <map>

namespace ambrel::platform {

namespace {

// Marks the windows that belong to the whole program.
constexpr const char* kProgramWide = "ambrelProgramWide";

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

bool programWideWindowShown(const QWidget& besides) {
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window != &besides && window->isVisible() && window->property(kProgramWide).toBool()) return true;
    }
    return false;
}

bool waitsForTheOperator(const QWidget& widget) {
    if (!widget.isWindow() || widget.property(kProgramWide).toBool()) return false;
    if (widget.windowType() == Qt::Popup || widget.windowType() == Qt::ToolTip) return false;
    return widget.isModal();
}

// Lifts a modal window above the windows of the whole program while it is shown. The native window
// exists when the widget hears of its showing, and is mapped only afterwards: what it is given here
// is what the window manager reads.
class QuestionsOnTop : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show) {
            if (!waitsForTheOperator(*widget) || !programWideWindowShown(*widget)) return false;
            QWindow* handle = widget->windowHandle();
            QWindow* root = rootWindow();
            if (handle == nullptr || root == nullptr || lifted_.contains(handle)) return false;
            lifted_.emplace(handle, Lifted{.transientParent = handle->transientParent(), .flags = handle->flags()});
            connect(handle, &QObject::destroyed, this, [this, handle] { lifted_.erase(handle); });
            handle->setTransientParent(root);
            handle->setFlags(handle->flags() | Qt::WindowStaysOnTopHint);
        } else if (event->type() == QEvent::Hide) {
            QWindow* handle = widget->windowHandle();
            const auto lifted = handle != nullptr ? lifted_.find(handle) : lifted_.end();
            if (lifted == lifted_.end()) return false;
            // Shown again without a busy window, it is the window it was.
            handle->setFlags(lifted->second.flags);
            handle->setTransientParent(lifted->second.transientParent);
            lifted_.erase(lifted);
        }
        return false;
    }

private:
    struct Lifted {
        QPointer<QWindow> transientParent;
        Qt::WindowFlags flags;
    };
    std::map<QWindow*, Lifted> lifted_;
};

}  // namespace

void belongToTheProgram(QWidget& window) {
    QWindow* root = rootWindow();
    if (root == nullptr || !window.isWindow()) return;
    window.setProperty(kProgramWide, true);
    // The transient parent is written when the native window is shown; it needs one to hold it.
    window.winId();
    if (QWindow* handle = window.windowHandle(); handle != nullptr && handle->transientParent() != root) {
        handle->setTransientParent(root);
    }
}

void keepQuestionsOnTop() { filterTheApplicationOnce<QuestionsOnTop>(); }

}  // namespace ambrel::platform
