/*
 * Checks that the message box shown by DialogResponder::ask turns button presses, Escape and
 * closing into the right Answer. A call to ask returns only once its box is dismissed, so each
 * test first queues a zero timer, which then acts on the box from the event loop running inside
 * ask.
 */
#include "platform/Application.h"
#include "platform/widgets/DialogResponder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

using ambrel::platform::Answer;
using ambrel::platform::DialogResponder;

// Presses a button of the message box that the responder is about to show.
void pressLater(const QString& caption) {
    // The timer cannot fire until an event loop runs, so this has to be called before ask. The
    // caption must equal the button's text exactly, including any ampersand; without a match
    // nothing is pressed here and the box stays open.
    QTimer::singleShot(0, [caption] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget)) {
                for (QAbstractButton* button : box->buttons()) {
                    if (button->text() == caption) button->click();
                }
            }
        }
    });
}

TEST(DialogResponder, QuestionButtonsGiveTheirAnswers) {
    DialogResponder dialogs;
    pressLater(QStringLiteral("Yes"));
    EXPECT_EQ(dialogs.ask(QStringLiteral("Book it out?"), {}), Answer::Yes);
    pressLater(QStringLiteral("No"));
    EXPECT_EQ(dialogs.ask(QStringLiteral("Book it out?"), {}), Answer::No);
    pressLater(QStringLiteral("Later"));
    // The answer follows the button's role and not its caption: Later stands in for cancel, so it
    // gives Cancel.
    EXPECT_EQ(dialogs.ask(QStringLiteral("Save?"), {.yes = QStringLiteral("Save"),
                                                    .no = QStringLiteral("Don't Save"),
                                                    .cancel = QStringLiteral("Later")}),
              Answer::Cancel);
}

// Escape and the box's close button call a question off where it offers Cancel; where it does not,
// they answer No.
TEST(DialogResponder, EscapeAndTheCloseButtonAnswerCancelWhereItIsOffered) {
    struct Case {
        const char* name;
        std::function<void(QMessageBox&)> dismiss;
        QString cancel;
        Answer answer;
    };
    const auto escape = [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); };
    const auto close = [](QMessageBox& box) { box.close(); };
    const Case cases[] = {
        {"Escape with Cancel", escape, QStringLiteral("Cancel"), Answer::Cancel},
        {"closed with Cancel", close, QStringLiteral("Cancel"), Answer::Cancel},
        {"Escape without Cancel", escape, QString(), Answer::No},
        {"closed without Cancel", close, QString(), Answer::No},
    };
    DialogResponder dialogs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reference c is to an element of cases, which outlives the timer's run inside ask.
        // Hidden message boxes are passed over.
        QTimer::singleShot(0, [&c] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible()) c.dismiss(*box);
            }
        });
        EXPECT_EQ(dialogs.ask(QStringLiteral("Save any changes?"), {.cancel = c.cancel}), c.answer);
    }
}

}  // namespace
