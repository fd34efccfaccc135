#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace ambrel::platform {
class ScriptedResponder;
}

// What the fuzz targets share: the application they run in, and the check that ends a run.
namespace ambrel::fuzzing {

// A Qt application (offscreen), a fresh temporary application folder, a scripted responder and an
// in-memory keyring, made once per process. The folder lies in TMPDIR (scripts/fuzz.sh puts it in
// memory, since the targets write files on every input).
void startApplication();
QString appFolder();
// Clears the module state, the keyring and the recorded messages before each input.
void freshState();
// The scripted responder: answers for the dialogs an input leads to.
platform::ScriptedResponder& responder();
// The texts of the message boxes shown since freshState() or clearMessages().
QStringList messages();
void clearMessages();
// Writes a file in the application folder, making its folder.
void writeAppFile(const QString& relative, const QByteArray& bytes);

// The current folder, changed for the lifetime of the object: a relative file name that an input
// leads to lands in a folder the target watches. The fuzzing engine's own files are named from the
// folder it started in, so the target changes it only around the code under test.
class CurrentFolder {
public:
    explicit CurrentFolder(const QString& folder);
    ~CurrentFolder();
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    QString previous_;
};

// Every entry under the folder (hidden ones too), by its path inside it: what an input made is
// the difference of two walks.
QSet<QString> entries(const QString& folder);
// The names one a line, for a check's detail.
QString listed(const QSet<QString>& names);

// Ends the run with the message when the condition fails: a fuzzing run records the input, a
// replay fails its test.
void check(bool condition, const char* what, const QString& detail = {});

// Registers the plug-in's methods with the program's binding, once.
void registerPlugin();

QByteArray bytes(const uint8_t* data, size_t size);

}  // namespace ambrel::fuzzing
