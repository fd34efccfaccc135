/*
 * Asks for a log-on through the one shared answer window and turns the typed password into the
 * user level in force. The log-on uses the prompt with a single field, reads the text from
 * diaanswer at index 1 and then applies the level to the main window.
 */
#include "app/AccessLogon.h"

#include "app/UserLevels.h"
#include "app/splashscreen.h"
#include "core/Datastore.h"
#include "core/Init.h"
#include "platform/Application.h"
#include "platform/widgets/Control.h"
#include "prefs/AccessPasswords.h"
#include "ui/common/AnswerWindow.h"
#include "ui/main/MainWindow.h"

namespace ambrel::init {

int answer(const QString& prompt, const QString& userlabel, const QString& passwordlabel) {
    if (datastore::startingup) app::splashscreen::closeIt();
    ui::AnswerWindow& prompter = ui::AnswerWindow::instance();
    prompter.control(u"ask1", 0)->setText(prompt);
    prompter.control(u"ask1", 1)->setText(userlabel);
    // The window instance is reused, so both branches set the row's visibility and the focus;
    // otherwise a row hidden by one prompt would stay hidden in the next.
    if (passwordlabel.isEmpty()) {
        prompter.control(u"Canvas1")->setVisible(false);
        prompter.control(u"password")->setFocus();
    } else {
        prompter.control(u"ask1", 2)->setText(passwordlabel);
        prompter.control(u"Canvas1")->setVisible(true);
        prompter.control(u"user")->setFocus();
    }
    if (ui::MainWindow* over = ui::MainWindow::existingInstance()) {
        // Centres the prompt across the main window, tops level: a window at x 100, 800 wide, puts
        // a 300 wide prompt at 350.
        const double left = over->x() + (over->width() - prompter.width()) / 2.0;
        prompter.move(static_cast<int>(left), over->y());
    }
    prompter.showModal();
    // A prompt that was not answered with OK or Cancel counts as Cancel.
    return datastore::dbuserret == 1 ? 1 : 0;
}

void accesslogon(ui::MainWindow& window) {
    const int answered = answer(QStringLiteral("Type in your Password.\rTo login."), QStringLiteral("PassWord"), {});
    if (answered != 1) platform::quit(0);
    const std::optional<UserLevel> level = accesslevel(diaanswer.value(1));
    diaanswer[1].clear();
    if (!level) platform::quit(0);
    userlevel = *level;
    setuserlevel(window);
}

}  // namespace ambrel::init
