#pragma once

#include <QString>

namespace ambrel::ui {
class MainWindow;
}

namespace ambrel::init {

// The user name and password prompt, modal, over the main window; an empty
// `passwordlabel` hides the user-name row. 1 for OK (the texts are in init::diaanswer), 0 for
// Cancel or any other way out.
int answer(const QString& prompt, const QString& userlabel, const QString& passwordlabel);

// The access log-on of the start-up: asks for the password and sets the user level of the first
// level whose password it is. Cancel, or a password of no level, ends the program without a word.
// The typed password is forgotten once compared.
void accesslogon(ui::MainWindow& window);

}  // namespace ambrel::init
