#include "platform/Application.h"

#include "platform/PaintUnderWay.h"
#include "platform/Responder.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QEventLoop>

#include <vector>

namespace ambrel::platform {

namespace {

struct QuitState {
    bool requested = false;
    bool hooksRunning = false;  // the quit's own work: its questions and saves run to their end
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
    // Events handled inside a paint would run with the window's painter active.
    if (QCoreApplication::instance() != nullptr && !PaintUnderWay::active()) {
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
        state.hooksRunning = true;
        for (auto& hook : hooks) {
            try {
                hook();
            } catch (const QuitRequest&) {
                // The hook asked for the quit that is under way.
            } catch (...) {
                // A failing hook must not keep the program from ending, nor the later hooks from running.
                tellCaughtFailure();
            }
        }
        state.hooksRunning = false;
        if (QCoreApplication::instance() != nullptr) QCoreApplication::exit(state.code);
    }
    throw QuitRequest{state.code};
}

void quit(int code, const Status& why) {
    if (!quitState().requested) tell(why);
    quit(code);
}

void tellCaughtFailure() {
    responder().message(withCause(QStringLiteral("An unexpected error occurred."), currentFailure()));
}

bool quitRequested() { return quitState().requested; }

int quitCode() { return quitState().code; }

void addQuitHook(std::function<void()> hook) { quitState().hooks.push_back(std::move(hook)); }

void resetQuitForTests() { quitState() = QuitState(); }

void rethrowPendingQuit() {
    // Inside the quit's own hooks the quit is the work under way: their questions run to their end.
    if (quitState().requested && !quitState().hooksRunning) throw QuitRequest{quitState().code};
}

QString currentFailure() {
    try {
        throw;
    } catch (const QuitRequest&) {
        throw;
    } catch (const std::exception& failure) {
        return QString::fromUtf8(failure.what());
    } catch (...) {
        return QStringLiteral("an unknown failure");
    }
}

void logFailure(QStringView where, const QString& cause) { qWarning().noquote().nospace() << where << ": " << cause; }

void logNote(QStringView where, const QString& what) { qInfo().noquote().nospace() << where << ": " << what; }

void runHandler(const std::function<void()>& handler) noexcept {
    if (quitState().requested) return;
    try {
        handler();
    } catch (const QuitRequest&) {
        // The event loop is already asked to end.
    } catch (...) {
        try {
            tellCaughtFailure();
        } catch (const QuitRequest&) {
            // A quit from within the message: the event loop is asked to end.
        } catch (...) {
            // The message itself failed: there is nothing left to show it with, and the event loop
            // must not see the failure.
        }
    }
}

}  // namespace ambrel::platform
