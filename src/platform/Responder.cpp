/*
 * Decides who answers a prompt and passes it on. responder() picks one of two forwarding objects
 * at the moment of the call: during a paint the one that refuses, otherwise the one that tells the
 * prompt watch and then asks the installed responder. The free functions tell(), decide() and
 * notAvailable() go through responder() too, so they follow the same path. A reference kept from
 * responder() does not notice a paint that starts or ends later, so fetch it anew for each prompt.
 */
#include "platform/Responder.h"

#include "platform/Installed.h"
#include "platform/NotAvailable.h"
#include "platform/PaintUnderWay.h"

#include <QDebug>
#include <QObject>

namespace ambrel::platform {

namespace {

// Stands in when no responder is installed: each call returns at once with the answer of an
// operator who declined. The two print dialogs are not overridden here, because the base class
// already answers false.
class SilentResponder final : public Responder {
public:
    void message(const QString&) override {}
    Answer ask(const QString&, const QuestionOptions&) override { return Answer::No; }
    QString openFile(const FileDialogOptions&) override { return {}; }
    QString saveFile(const FileDialogOptions&) override { return {}; }
    QString chooseFolder(const FileDialogOptions&) override { return {}; }
    int popupMenu(const QStringList&, const QPoint&) override { return -1; }
    void runModal(QObject*) override {}
};

using InstalledResponder = platform::Installed<Responder, SilentResponder>;

// What answers while a window is being painted: nothing opens, and the prompt is logged, so that
// a paint that asks is found rather than ending the program.
class PaintingResponder final : public Responder {
public:
    void message(const QString& text) override { refuse(QStringLiteral("message"), text); }
    Answer ask(const QString& text, const QuestionOptions&) override {
        refuse(QStringLiteral("question"), text);
        // Cancel is returned even where the question offers no third button. Callers that use
        // question() see it as false, the same as No.
        return Answer::Cancel;
    }
    QString openFile(const FileDialogOptions& options) override {
        refuse(QStringLiteral("file dialog"), options.title);
        return {};
    }
    QString saveFile(const FileDialogOptions& options) override {
        refuse(QStringLiteral("file dialog"), options.title);
        return {};
    }
    QString chooseFolder(const FileDialogOptions& options) override {
        refuse(QStringLiteral("file dialog"), options.title);
        return {};
    }
    int popupMenu(const QStringList& items, const QPoint&) override {
        refuse(QStringLiteral("menu"), items.join(u'|'));
        return -1;
    }
    void runModal(QObject* window) override {
        refuse(QStringLiteral("modal window"),
               window != nullptr ? QString::fromLatin1(window->metaObject()->className()) : QString());
    }
    bool printDialog(QPrinter&) override {
        refuse(QStringLiteral("print dialog"), QString());
        return false;
    }
    bool pageSetupDialog(QPrinter&) override {
        refuse(QStringLiteral("page set-up dialog"), QString());
        return false;
    }

private:
    // Goes straight to the installed responder, since responder() would return this painting one
    // again while the paint lasts. The watch is not told either, as no prompt opens. A message
    // "Saved" is logged and handed on as "message: Saved".
    static void refuse(const QString& kind, const QString& text) {
        const QString prompt = kind + QStringLiteral(": ") + text;
        qWarning().noquote() << "Not shown, as a window was being painted:" << prompt;
        InstalledResponder::get().refusedWhilePainting(prompt);
    }
};

using InstalledPromptWatch = platform::Installed<PromptWatch>;

// The installed responder, with the watch told first at each prompt.
class WatchedResponder final : public Responder {
public:
    void message(const QString& text) override { prompt().message(text); }
    Answer ask(const QString& text, const QuestionOptions& options) override { return prompt().ask(text, options); }
    QString openFile(const FileDialogOptions& options) override { return prompt().openFile(options); }
    QString saveFile(const FileDialogOptions& options) override { return prompt().saveFile(options); }
    QString chooseFolder(const FileDialogOptions& options) override { return prompt().chooseFolder(options); }
    int popupMenu(const QStringList& items, const QPoint& globalPosition) override {
        return prompt().popupMenu(items, globalPosition);
    }
    void runModal(QObject* window) override { prompt().runModal(window); }
    bool printDialog(QPrinter& printer) override { return prompt().printDialog(printer); }
    bool pageSetupDialog(QPrinter& printer) override { return prompt().pageSetupDialog(printer); }
    // Passed on without prompt(), because a refused prompt shows nothing the watch would have to
    // make room for.
    void refusedWhilePainting(const QString& prompt) override {
        InstalledResponder::get().refusedWhilePainting(prompt);
    }

private:
    // The watch comes first, so its work is finished before a dialog blocks. The installed
    // responder is looked up only afterwards, so one that is set during beforePrompt() already
    // answers this prompt.
    static Responder& prompt() {
        if (PromptWatch* watch = InstalledPromptWatch::installed()) watch->beforePrompt();
        return InstalledResponder::get();
    }
};

}  // namespace

Responder::~Responder() = default;
PromptWatch::~PromptWatch() = default;

void setPromptWatch(PromptWatch* watch) { InstalledPromptWatch::set(watch); }

// Defaults rather than pure virtuals, so a responder without printing can leave both out and its
// callers see a cancelled dialog.
bool Responder::printDialog(QPrinter&) { return false; }
bool Responder::pageSetupDialog(QPrinter&) { return false; }

bool Responder::question(const QString& text, const QuestionOptions& options) {
    return ask(text, options) == Answer::Yes;
}

void Responder::refusedWhilePainting(const QString&) {}

// The messages count, not success or failure: a success with two notices shows two boxes, and a
// failure without a reason shows none.
void tell(const Status& outcome) {
    if (outcome.shown()) return;
    for (const QString& message : outcome.messages()) responder().message(message);
}

void notAvailable(const QString& what) {
    responder().message(what + QStringLiteral(" is not available in this version."));
}

// The earlier messages are shown first, since the answer may depend on them. While a window is
// being painted they are refused like the question itself, and the result is false.
bool decide(const Question& question) {
    tell(question.before);
    return responder().question(question.text);
}

Responder& responder() {
    static PaintingResponder painting;
    static WatchedResponder watched;
    if (PaintUnderWay::active()) return painting;
    return watched;
}

void setResponder(Responder* responder) { InstalledResponder::set(responder); }

}  // namespace ambrel::platform
