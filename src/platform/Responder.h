#pragma once

#include "platform/Result.h"

#include <QPoint>
#include <QString>
#include <QStringList>

class QObject;
class QPrinter;

// Every message box, question, file dialog, pop-up menu and modal window of the program goes
// through the responder. The program's responder shows the real dialogs; tests install a
// scripted one, so that nothing ever blocks.
namespace ambrel::platform {

struct QuestionOptions {
    QString yes = QStringLiteral("Yes");
    QString no = QStringLiteral("No");
    QString cancel;  // a third button when not empty
};

enum class Answer { Yes, No, Cancel };

struct FileDialogOptions {
    QString title;
    QString folder;         // where the dialog starts; empty for the application folder
    QString suggestedName;  // save dialogs
    QString filter;         // "Text files (*.txt *.csv)"; empty for every file
};

class Responder {
public:
    virtual ~Responder();

    // A modal message box with one button.
    virtual void message(const QString& text) = 0;
    // A modal question; "Yes" is the default button. A third button answers Cancel.
    virtual Answer ask(const QString& text, const QuestionOptions& options) = 0;
    // The path chosen, or empty when the operator cancelled.
    virtual QString openFile(const FileDialogOptions& options) = 0;
    virtual QString saveFile(const FileDialogOptions& options) = 0;
    virtual QString chooseFolder(const FileDialogOptions& options) = 0;
    // The index of the chosen item, or -1 when the menu was dismissed. "-" items are separators.
    virtual int popupMenu(const QStringList& items, const QPoint& globalPosition) = 0;
    // Shows the window modally and returns when it has closed (or been hidden).
    virtual void runModal(QObject* window) = 0;
    // The print dialog for the printer: true when the operator chose to print; the printer then
    // carries the choices (printer, pages). Without a print system nothing prints.
    virtual bool printDialog(QPrinter& printer);
    // The page set-up dialog for the printer: true when the operator confirmed it.
    virtual bool pageSetupDialog(QPrinter& printer);

    // True for Yes, false for every other ending.
    bool question(const QString& text, const QuestionOptions& options = {});

    // A prompt that was not shown because a window was being painted (what it was and its text);
    // the program's responder has it logged already, the tests' keeps it as unexpected.
    virtual void refusedWhilePainting(const QString& prompt);
};

// The window edge's side of an outcome: each of its messages in a message box of its own, in
// order; nothing for an outcome whose messages were shown already.
void tell(const Status& outcome);
// The operator's answer to a question met on the way, after what is to be read before it.
bool decide(const Question& question);

// Told before each prompt that waits for the operator (a message, a question, a dialog, a menu, a
// modal window), whichever responder answers it: the program takes its busy windows out of the way
// there, so that none stands over or behind what the operator is to read.
class PromptWatch {
public:
    virtual ~PromptWatch();
    virtual void beforePrompt() = 0;
};
void setPromptWatch(PromptWatch* watch);  // not owned; nullptr: none

// The responder in force. Without an installed one, a silent responder that records nothing,
// answers No and cancels every dialog. While a window is being painted (PaintUnderWay), one that
// shows nothing: each prompt is logged and handed to the installed responder's
// refusedWhilePainting, a question is answered Cancel and every dialog is cancelled.
Responder& responder();
void setResponder(Responder* responder);  // not owned; nullptr restores the silent one

}  // namespace ambrel::platform
