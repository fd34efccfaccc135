#include "app/Captions.h"

#include "app/Menu.h"
#include "core/Init.h"
#include "platform/Text.h"
#include "platform/widgets/StaticText.h"
#include "ui/common/MenuCaptions.h"
#include "ui/main/main.h"

#include <QMenuBar>

#include <array>

namespace ambrel::app {

namespace {

void setText(platform::Control* control, const QString& text) {
    if (control != nullptr) control->setText(text);
}

}  // namespace

bool personTitle(const QString& title) {
    static const std::array<QStringView, 5> people = {u"User", u"Person", u"Student", u"Pupil", u"Borrower"};
    for (const QStringView word : people) {
        if (platform::sameText(title, word)) return true;
    }
    return false;
}

void applyRecordTitles(ui::main& window) {
    const QString T1 = platform::titleCase(init::data1title);
    const QString T2 = platform::titleCase(init::data2title);
    const QString T3 = platform::titleCase(init::data3title);
    const QString& t1 = init::data1title;
    const QString& t2 = init::data2title;
    const QString& t3 = init::data3title;
    auto box2 = [&](int index) { return window.control(u"Box2", index); };
    auto box3 = [&](int index) { return window.control(u"Box3", index); };

    setText(box2(2), T1 + u's');
    setText(box2(1), T2 + u's');
    setText(box2(10), T3 + u's');
    setText(box3(2), T1 + u's');
    setText(box3(1), T2 + u's');
    setText(box3(10), T3 + u's');
    setText(box3(7), T2 + u's');
    setText(box3(13), QStringLiteral("New ") + T2);
    setText(box3(9), T2 + QStringLiteral(" Reports"));
    // The hints keep the titles as stored.
    setText(window.ScreenText(28), QStringLiteral("Click here to book ") + t1 + u's' +
                                       QStringLiteral(" in and out, or change the ") + t1 + u's' +
                                       QStringLiteral(" location"));
    setText(window.ScreenText(30),
            QStringLiteral("Click here to view ") + t1 + QStringLiteral(" details, what is where, or add a new ") + t1);
    setText(window.ScreenText(31),
            QStringLiteral("Click here to view ") + t2 + QStringLiteral(" details, what is where, or add a new ") + t2);
    setText(window.ScreenText(32),
            QStringLiteral("Click here to view ") + t3 + QStringLiteral(" details, what is where, or add a new ") + t3);
    setText(window.Fieldlabel(35), T3);
    setText(window.ScreenText(15), QStringLiteral("Current ") + T2 + QStringLiteral("s For This ") + T1);
    setText(window.ScreenText(9),
            T1 + (personTitle(T2) ? QStringLiteral("s Currently With This ") : QStringLiteral("s Currently At This ")) +
                T2);
    setText(window.ScreenText(14), T1 + QStringLiteral("s Currently At This ") + T3);

    const int bookingmode = init::prefsdictionary.integer(QStringLiteral("bookingmode"));
    // "Process" is written in the process mode only; nothing turns it back here.
    if (bookingmode == ui::menucaptions::kProcessMode) {
        setText(box2(0), QStringLiteral("Process"));
        setText(box3(0), QStringLiteral("Process"));
    }
    ui::menucaptions::apply(Menu::bar(), bookingmode);
}

}  // namespace ambrel::app
