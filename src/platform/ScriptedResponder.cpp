/*
 * Plays the operator from queues filled beforehand. Each prompt is recorded first, then takes the
 * front entry of the queue for its kind; with that queue empty it is noted as unexpected and gets
 * a negative answer. Open, save and folder dialogs share one queue, and so do the print and page
 * set-up dialogs, so their entries must be queued in the order the dialogs will come. Afterwards
 * unexpected() tells of prompts without an answer, and allAnswersUsed() of answers without a
 * prompt.
 */
#include "platform/ScriptedResponder.h"

#include "platform/Application.h"

#include <QMetaObject>

namespace ambrel::platform {

ScriptedResponder& ScriptedResponder::answer(Answer answer) {
    answers_.push_back(answer);
    return *this;
}

ScriptedResponder& ScriptedResponder::choosePath(QString path) {
    paths_.push_back(std::move(path));
    return *this;
}

ScriptedResponder& ScriptedResponder::chooseMenuItem(int index) {
    menuItems_.push_back(index);
    return *this;
}

// A lasting setting, not a queued answer: it holds for every later menu until it is changed.
ScriptedResponder& ScriptedResponder::dismissUnchosenMenus(bool dismiss) {
    dismissMenus_ = dismiss;
    return *this;
}

ScriptedResponder& ScriptedResponder::onModal(std::function<void(QObject*)> action) {
    modalActions_.push_back(std::move(action));
    return *this;
}

ScriptedResponder& ScriptedResponder::onPrinterDialog(std::function<bool(QPrinter&)> action) {
    printerActions_.push_back(std::move(action));
    return *this;
}

// Replaces the look set before; an empty function turns it off.
ScriptedResponder& ScriptedResponder::onEachPrompt(std::function<void(const Prompt&)> look) {
    look_ = std::move(look);
    return *this;
}

// The prompt is stored before the look runs, so the look finds it as the last of prompts().
// Appending to a deque keeps references valid, so the look may itself raise a further prompt.
void ScriptedResponder::record(Prompt prompt) {
    prompts_.push_back(std::move(prompt));
    if (look_) look_(prompts_.back());
}

void ScriptedResponder::message(const QString& text) { record({Prompt::Kind::Message, text}); }

// Goes only to unexpected_: the prompt was never shown, so it is missing from prompts(), the look
// is not called and no queued answer is used up.
void ScriptedResponder::refusedWhilePainting(const QString& prompt) {
    unexpected_ << QStringLiteral("while painting, ") + prompt;
}

Answer ScriptedResponder::ask(const QString& text, const QuestionOptions& options) {
    record({Prompt::Kind::Question, text});
    if (answers_.empty()) {
        unexpected_ << QStringLiteral("question: ") + text;
        return Answer::No;
    }
    const Answer next = answers_.front();
    answers_.pop_front();
    // A box without a Cancel button cannot answer Cancel: its Escape and close button say No.
    return next == Answer::Cancel && options.cancel.isEmpty() ? Answer::No : next;
}

// An empty path that was queued plays a cancelled dialog without counting as unexpected.
QString ScriptedResponder::nextPath(Prompt::Kind kind, const QString& title) {
    record({kind, title});
    if (paths_.empty()) {
        unexpected_ << QStringLiteral("file dialog: ") + title;
        return {};
    }
    QString path = paths_.front();
    paths_.pop_front();
    return path;
}

QString ScriptedResponder::openFile(const FileDialogOptions& options) {
    return nextPath(Prompt::Kind::OpenFile, options.title);
}

QString ScriptedResponder::saveFile(const FileDialogOptions& options) {
    return nextPath(Prompt::Kind::SaveFile, options.title);
}

QString ScriptedResponder::chooseFolder(const FileDialogOptions& options) {
    return nextPath(Prompt::Kind::ChooseFolder, options.title);
}

int ScriptedResponder::popupMenu(const QStringList& items, const QPoint&) {
    record({Prompt::Kind::PopupMenu, items.join(u'\n')});
    if (menuItems_.empty()) {
        if (!dismissMenus_) unexpected_ << QStringLiteral("menu: ") + items.join(u'|');
        return -1;
    }
    // The index is returned as it was queued, so a queued -1 plays a dismissed menu.
    const int index = menuItems_.front();
    menuItems_.pop_front();
    return index;
}

void ScriptedResponder::runModal(QObject* window) {
    const QString name = window != nullptr ? QString::fromLatin1(window->metaObject()->className()) : QString();
    record({Prompt::Kind::Modal, name});
    if (modalActions_.empty()) {
        unexpected_ << QStringLiteral("modal window: ") + name;
    } else {
        // Taken off the queue before it runs, because the action may open another modal window.
        // That inner window then gets the next action; left in place, the outer action would start
        // again inside itself.
        auto action = std::move(modalActions_.front());
        modalActions_.pop_front();
        action(window);
    }
    // The scripted action runs in place of the nested event loop; a quit inside it ends the caller too.
    rethrowPendingQuit();
}

// The action sets up the printer and its result is the dialog's answer. As in runModal(), it
// leaves the queue before it runs, so a dialog opened within it takes the following one.
bool ScriptedResponder::printerDialog(Prompt::Kind kind, QPrinter& printer) {
    const QString name = kind == Prompt::Kind::PrintDialog ? QStringLiteral("print") : QStringLiteral("page set-up");
    record({kind, name});
    if (printerActions_.empty()) {
        unexpected_ << name + QStringLiteral(" dialog");
        return false;
    }
    auto action = std::move(printerActions_.front());
    printerActions_.pop_front();
    return action(printer);
}

bool ScriptedResponder::printDialog(QPrinter& printer) { return printerDialog(Prompt::Kind::PrintDialog, printer); }

bool ScriptedResponder::pageSetupDialog(QPrinter& printer) { return printerDialog(Prompt::Kind::PageSetup, printer); }

QStringList ScriptedResponder::messages() const {
    QStringList texts;
    for (const Prompt& prompt : prompts_) {
        if (prompt.kind == Prompt::Kind::Message) texts << prompt.text;
    }
    return texts;
}

QStringList ScriptedResponder::questions() const {
    QStringList texts;
    for (const Prompt& prompt : prompts_) {
        if (prompt.kind == Prompt::Kind::Question) texts << prompt.text;
    }
    return texts;
}

// The look and the menu setting are left out, as they are not used up by prompts.
bool ScriptedResponder::allAnswersUsed() const {
    return answers_.empty() && paths_.empty() && menuItems_.empty() && modalActions_.empty() && printerActions_.empty();
}

// Empties the queues and the records, but the look and the menu setting stay in force.
void ScriptedResponder::clear() {
    prompts_.clear();
    answers_.clear();
    paths_.clear();
    menuItems_.clear();
    modalActions_.clear();
    printerActions_.clear();
    unexpected_.clear();
}

}  // namespace ambrel::platform
