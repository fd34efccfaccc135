#pragma once

#include "Desktop.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

namespace ambrel::e2e {

// A road of the shipped program on the test desktop: the desktop (its pictures' names begin with
// `pictures`), an application folder of the road's own and the program, which is ended when the
// road ends while it still runs.
class RoadTest : public ::testing::Test {
protected:
    explicit RoadTest(QString pictures) : desktop_(std::move(pictures)) {}
    void SetUp() override;
    void TearDown() override;

    // The program on the normal road over new embedded databases, with these environment variables
    // ("NAME=value"), and with what a new installation offers at its start (the getting-started
    // page, perhaps the question whether to show it) closed; the main window's id.
    QString startInstalled(const QStringList& environment = {});
    // The same over the settings files that the road put into the application folder.
    QString startPrepared(const QStringList& environment = {});
    // What startInstalled() puts into the application folder before the program starts: the
    // program folder's shipped files and a connection file for new embedded databases.
    void install();
    // The program started again on the folder as it is, what it offers at its start closed.
    QString startAgain(const QStringList& environment = {});
    // What a new installation offers at its start (the getting-started page, perhaps the question
    // whether to show it) closed, and the main window active.
    void closeOffers(const QString& main);
    // What the program shows at its start besides its main window, met as it comes, until the start
    // is over: the getting-started page, the last of what a start shows, has come and been closed
    // here, and nothing more comes once the program has done what it was doing; or the program has
    // ended. `meet` answers every other window that waits for the operator (the busy windows go by
    // themselves), or says that it stays. The main window's id once it has come (empty if it never
    // did), the windows that stay, and whether the start was over within `milliseconds`.
    struct Started {
        QString main;
        QStringList staying;
        bool over = false;
    };
    enum class Met { Answered, Stays };
    Started meetTheStart(const std::function<Met(const QString& id, const QString& name)>& meet,
                         int milliseconds = 90000);
    // The records of the main settings file as texts, and back.
    QStringList settingsRecords() const;
    void writeSettingsRecords(const QStringList& records) const;
    static void copyFolder(const QString& from, const QString& to);
    // The program folder's shipped files copied into the application folder.
    void copyShippedFolders();
    // The program's windows on screen besides these.
    QList<std::pair<QString, QString>> others(const QString& main, const QStringList& known = {});
    // Waits for a window of the program that is neither of these; its id.
    std::optional<QString> waitForAnother(const QString& main, const QStringList& known = {}, int milliseconds = 20000);
    // The same for a window that waits for the operator (a message, a question, a dialog): the busy
    // windows that come and go meanwhile are passed over.
    std::optional<QString> waitForMessage(const QString& main, const QStringList& known = {}, int milliseconds = 60000);
    // Where nothing more is what is checked: once the program has handled the step, whether no
    // window besides these comes within `allowed`, the time that the program is given for what
    // would come (its own timer's or deadline's where it has one; none where it would come while
    // the step is handled).
    bool nothingMoreComes(const QString& main, const QStringList& known = {},
                          std::chrono::milliseconds allowed = std::chrono::milliseconds(0));
    // The settings window, opened from the main window by its shortcut; its id.
    std::optional<QString> openSettings(const QString& main);
    // From home, Import Items with the file chosen in the file dialog, and on to the last step,
    // where Import waits; false when no file dialog came.
    bool toTheImportsLastStep(const QString& main, const QString& file);
    // The print dialog of the program, waited for, told to print to the PDF file; the file's bytes
    // once the program has written them whole (empty when no dialog came).
    QByteArray printToFile(const QString& pdf, const QString& step);
    // Waits until the file holds what `done` looks for; its bytes.
    static QByteArray waitForFile(const QString& file, const std::function<bool(const QByteArray&)>& done);
    // The text of a PDF, as pdftotext reads it.
    static QString pdfText(const QByteArray& bytes);
    // A file of the road's application folder, by its path there; its bytes (none when it cannot be
    // read), and written anew.
    QString file(const QString& name) const;
    QByteArray read(const QString& name) const;
    void write(const QString& name, const QByteArray& bytes) const;
    // The rows of a query on one of the program's databases there (queryDatabase).
    QStringList sql(const QString& database, const QString& statement) const;
    // Ctrl+Q, and the program ends with code 0.
    void quit();
    // The records of a settings file, one length byte and its text each.
    static QList<QByteArray> settingsRecords(const QByteArray& bytes);

    Desktop desktop_;
    QTemporaryDir home_;
    QProcess program_;
};

}  // namespace ambrel::e2e
