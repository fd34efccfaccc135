#include "platform/Responder.h"

#include "platform/Installed.h"
#include "platform/NotAvailable.h"

namespace ambrel::platform {

namespace {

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

}  // namespace

Responder::~Responder() = default;

bool Responder::printDialog(QPrinter&) { return false; }
bool Responder::pageSetupDialog(QPrinter&) { return false; }

bool Responder::question(const QString& text, const QuestionOptions& options) {
    return ask(text, options) == Answer::Yes;
}

void tell(const Status& outcome) {
    if (outcome.shown()) return;
    for (const QString& message : outcome.messages()) responder().message(message);
}

void notAvailable(const QString& what) {
    responder().message(what + QStringLiteral(" is not available in this version."));
}

bool decide(const Question& question) {
    tell(question.before);
    return responder().question(question.text);
}

Responder& responder() { return InstalledResponder::get(); }

void setResponder(Responder* responder) { InstalledResponder::set(responder); }

}  // namespace ambrel::platform
