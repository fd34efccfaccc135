#include "platform/Application.h"

#include "platform/Responder.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>

#include <vector>

namespace ambrel::platform {

namespace {

struct QuitState {
    bool requested = false;
    int code = 0;
    std::vector<std::function<void()>> hooks;
};

QuitState& quitState() {
    static QuitState state;
    return state;
}

QString& folderOverride() {
    static QString folder;
    return folder;
}

}  // namespace

QString appFolder() {
    if (!folderOverride().isEmpty()) return folderOverride();
    const QByteArray home = qgetenv("AMBREL_HOME");
    if (!home.isEmpty()) return QDir::cleanPath(QString::fromLocal8Bit(home));
    if (QCoreApplication::instance() != nullptr) return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString appPath(QStringView relative) {
    const QString path = relative.toString();
    if (QDir::isAbsolutePath(path)) return path;
    return QDir(appFolder()).filePath(path);
}

void setAppFolderForTests(const QString& folder) { folderOverride() = folder; }

void doEvents(int milliseconds) {
    rethrowPendingQuit();
    if (QCoreApplication::instance() != nullptr) {
        if (milliseconds > 0) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, milliseconds);
        } else {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
    }
    rethrowPendingQuit();
}

void quit(int code) {
    QuitState& state = quitState();
    if (!state.requested) {
        state.requested = true;
        state.code = code;
        // Hooks may themselves end up here; take them out first so that each runs once.
        auto hooks = std::move(state.hooks);
        state.hooks.clear();
        for (auto& hook : hooks) {
            try {
                hook();
            } catch (...) {
                // A failing hook must not keep the program from ending.
            }
        }
        if (QCoreApplication::instance() != nullptr) QCoreApplication::exit(state.code);
    }
    throw QuitRequest{state.code};
}

bool quitRequested() { return quitState().requested; }

int quitCode() { return quitState().code; }

void addQuitHook(std::function<void()> hook) { quitState().hooks.push_back(std::move(hook)); }

void resetQuitForTests() { quitState() = QuitState(); }

void rethrowPendingQuit() {
    if (quitState().requested) throw QuitRequest{quitState().code};
}

void runHandler(const std::function<void()>& handler) noexcept {
    if (quitState().requested) return;
    try {
        handler();
    } catch (const QuitRequest&) {
        // The event loop is already asked to end.
    } catch (const std::exception& failure) {
        try {
            responder().message(QStringLiteral("An unexpected error occurred: ") + QString::fromUtf8(failure.what()));
        } catch (...) {
        }
    } catch (...) {
        try {
            responder().message(QStringLiteral("An unexpected error occurred."));
        } catch (...) {
        }
    }
}

}  // namespace ambrel::platform
