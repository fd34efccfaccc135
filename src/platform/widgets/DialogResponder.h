#pragma once

#include "platform/Responder.h"

namespace ambrel::platform {

// The program's responder: real message boxes, questions, file dialogs, menus and modal windows.
class DialogResponder final : public Responder {
public:
    void message(const QString& text) override;
    Answer ask(const QString& text, const QuestionOptions& options) override;
    QString openFile(const FileDialogOptions& options) override;
    QString saveFile(const FileDialogOptions& options) override;
    QString chooseFolder(const FileDialogOptions& options) override;
    int popupMenu(const QStringList& items, const QPoint& globalPosition) override;
    void runModal(QObject* window) override;
    bool printDialog(QPrinter& printer) override;
    bool pageSetupDialog(QPrinter& printer) override;
};

}  // namespace ambrel::platform
