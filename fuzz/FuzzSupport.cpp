/*
 * Holds the one set of objects that a fuzz process shares: the application, its temporary folder,
 * the responder and the secret store. startApplication() makes them and gives the platform
 * pointers to them, so it must run before anything that uses the folder. freshState() then empties
 * what an input may have filled, and a failed check() aborts the process.
 */
#include "FuzzSupport.h"

#include "core/ModuleState.h"
#include "platform/Application.h"
#include "platform/MemorySecretStore.h"
#include "platform/ScriptedResponder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace ambrel::fuzzing {

namespace {

struct Process {
    // Never destroyed: the fuzzing engine ends the process with exit(), after Qt's own globals.
    QGuiApplication* app = nullptr;
    // Null until startApplication() makes it, so appFolder() must not be called earlier.
    std::unique_ptr<QTemporaryDir> folder;
    platform::ScriptedResponder responder;
    platform::MemorySecretStore secrets;
};

Process& process() {
    static Process state;
    return state;
}

}  // namespace

void startApplication() {
    Process& state = process();
    if (state.app) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because QGuiApplication keeps a reference to argc and uses argv for as long as it
    // lives.
    static int argc = 1;
    static char name[] = "ambrel-fuzz";
    static char* argv[] = {name, nullptr};
    state.app = new QGuiApplication(argc, argv);
    state.folder = std::make_unique<QTemporaryDir>();
    check(state.folder->isValid(), "a temporary application folder");
    platform::setAppFolderForTests(state.folder->path());
    platform::setResponder(&state.responder);
    platform::setSecretStore(&state.secrets);
}

QString appFolder() { return process().folder->path(); }

void freshState() {
    Process& state = process();
    state.responder.clear();
    state.secrets.clear();
    resetModuleState();
}

platform::ScriptedResponder& responder() { return process().responder; }

QStringList messages() { return process().responder.messages(); }

void clearMessages() { process().responder.clear(); }

void writeAppFile(const QString& relative, const QByteArray& bytes) {
    const QString path = QDir(appFolder()).filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write fails as well as a file that does not open, so a target never runs on part of
    // its input.
    check(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(), "writing the input file", path);
}

// The old folder is stored before the body changes it, so the destructor can go back to it.
CurrentFolder::CurrentFolder(const QString& folder) : previous_(QDir::currentPath()) {
    check(QDir::setCurrent(folder), "the current folder is changed", folder);
}

CurrentFolder::~CurrentFolder() { QDir::setCurrent(previous_); }

void check(bool condition, const char* what, const QString& detail) {
    if (condition) return;
    std::fprintf(stderr, "Fuzz check failed: %s\n%s\n", what, detail.toUtf8().constData());
    std::abort();
}

QSet<QString> entries(const QString& folder) {
    QSet<QString> found;
    // Subfolders are entries too: a file "a/b" adds both "a" and "a/b". Links to folders are
    // listed but not followed.
    QDirIterator walk(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) found.insert(QDir(folder).relativeFilePath(walk.next()));
    return found;
}

QString listed(const QSet<QString>& names) { return QStringList(names.begin(), names.end()).join(u'\n'); }

QByteArray bytes(const uint8_t* data, size_t size) {
    // Copies the data, so the result does not depend on the engine's buffer.
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

}  // namespace ambrel::fuzzing
