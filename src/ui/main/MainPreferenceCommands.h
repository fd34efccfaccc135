#pragma once

#include <QString>

namespace ambrel::ui {

class MainWindow;

// The preference command whose text equals the one given (built from the
// record titles in force): a caption mode or the default-list mode entered, the settings window
// opened on a page, or field captions and default register layouts put back from the
// personality in force. Any other text does nothing.
namespace preferencecommands {

void dopreferences(MainWindow& window, const QString& text);

}  // namespace preferencecommands

}  // namespace ambrel::ui
