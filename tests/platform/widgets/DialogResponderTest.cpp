#include "platform/Application.h"
#include "platform/widgets/DialogResponder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using ambrel::platform::Answer;
using ambrel::platform::DialogResponder;

// Presses a button of the message box that the responder is about to show.
void pressLater(const QString& caption) {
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
    EXPECT_EQ(dialogs.ask(QStringLiteral("Save?"), {.yes = QStringLiteral("Save"),
                                                    .no = QStringLiteral("Don't Save"),
                                                    .cancel = QStringLiteral("Later")}),
              Answer::Cancel);
}

}  // namespace
