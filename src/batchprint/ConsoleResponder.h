#pragma once

#include "platform/Responder.h"

#include <cstdio>

namespace ambrel::batchprint {

// The responder of a program without windows: messages go to the error stream, a question is
// answered No and every dialog is cancelled, so that nothing ever waits for an operator.
class ConsoleResponder final : public platform::Responder {
public:
    explicit ConsoleResponder(std::FILE* stream = stderr) : stream_(stream) {}

    void message(const QString& text) override;
    platform::Answer ask(const QString& text, const platform::QuestionOptions& options) override;
    QString openFile(const platform::FileDialogOptions&) override { return {}; }
    QString saveFile(const platform::FileDialogOptions&) override { return {}; }
    QString chooseFolder(const platform::FileDialogOptions&) override { return {}; }
    int popupMenu(const QStringList&, const QPoint&) override { return -1; }
    void runModal(QObject*) override {}

private:
    std::FILE* stream_;
};

}  // namespace ambrel::batchprint
