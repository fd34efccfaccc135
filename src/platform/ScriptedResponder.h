#pragma once

#include "platform/Responder.h"

#include <QObject>

#include <deque>
#include <functional>

namespace ambrel::platform {

// The responder of the tests: answers are queued beforehand, texts are recorded. A prompt with
// no queued answer is recorded in unexpected() and answered No, cancelled or dismissed.
class ScriptedResponder final : public Responder {
public:
    struct Prompt {
        enum class Kind {
            Message,
            Question,
            OpenFile,
            SaveFile,
            ChooseFolder,
            PopupMenu,
            Modal,
            PrintDialog,
            PageSetup
        } kind;
        QString text;  // message or question text; dialog title; menu items joined by "\n"; window class
    };

    ScriptedResponder& answer(Answer answer);
    ScriptedResponder& answerYes() { return answer(Answer::Yes); }
    ScriptedResponder& answerNo() { return answer(Answer::No); }
    ScriptedResponder& choosePath(QString path);  // the next file or folder dialog
    ScriptedResponder& chooseMenuItem(int index);
    // Pop-up menus without a queued choice are dismissed as the operator may dismiss them, rather
    // than counted as unexpected.
    ScriptedResponder& dismissUnchosenMenus(bool dismiss = true);
    // What the operator does while the next modal window is up; the window closes afterwards.
    ScriptedResponder& onModal(std::function<void(QObject* window)> action);
    // What the operator does in the next print or page set-up dialog: the action sets the
    // printer's choices and answers whether the dialog was confirmed.
    ScriptedResponder& onPrinterDialog(std::function<bool(QPrinter& printer)> action);
    // What the test looks at as each prompt comes, before it is answered (the windows beside it).
    ScriptedResponder& onEachPrompt(std::function<void(const Prompt& prompt)> look);

    void message(const QString& text) override;
    Answer ask(const QString& text, const QuestionOptions& options) override;
    QString openFile(const FileDialogOptions& options) override;
    QString saveFile(const FileDialogOptions& options) override;
    QString chooseFolder(const FileDialogOptions& options) override;
    int popupMenu(const QStringList& items, const QPoint& globalPosition) override;
    void runModal(QObject* window) override;
    bool printDialog(QPrinter& printer) override;
    bool pageSetupDialog(QPrinter& printer) override;
    // A prompt asked for inside a paint is a fault of the program: it counts as unexpected.
    void refusedWhilePainting(const QString& prompt) override;

    const std::deque<Prompt>& prompts() const { return prompts_; }
    QStringList messages() const;   // texts of the message boxes, in order
    QStringList questions() const;  // texts of the questions, in order
    QStringList unexpected() const { return unexpected_; }
    bool allAnswersUsed() const;
    void clear();

private:
    void record(Prompt prompt);
    QString nextPath(Prompt::Kind kind, const QString& title);
    bool printerDialog(Prompt::Kind kind, QPrinter& printer);

    std::deque<Prompt> prompts_;
    std::deque<Answer> answers_;
    std::deque<QString> paths_;
    std::deque<int> menuItems_;
    std::deque<std::function<void(QObject*)>> modalActions_;
    std::deque<std::function<bool(QPrinter&)>> printerActions_;
    std::function<void(const Prompt&)> look_;
    QStringList unexpected_;
    bool dismissMenus_ = false;
};

// Installs a scripted responder for the lifetime of the guard.
class ScopedResponder {
public:
    explicit ScopedResponder(Responder& responder) { setResponder(&responder); }
    ~ScopedResponder() { setResponder(nullptr); }
    ScopedResponder(const ScopedResponder&) = delete;
    ScopedResponder& operator=(const ScopedResponder&) = delete;
};

}  // namespace ambrel::platform
