// The strip under the page title steps the import wizard's preview back by one record.
#include "ui/recordpages/RecordPagesTest.h"

#include "ui/main/MainWindow.h"

#include <QApplication>
#include <QMouseEvent>

using namespace Qt::StringLiterals;

namespace ambrel::testing {
namespace {

using TopStrip = RecordPagesTest;

// The step back needs an import file and a record after the first: 3 becomes 2, while 1 stays 1,
// and without a file 3 stays 3. The hover control is hidden in all three cases, so that does not
// depend on a step being taken.
TEST_P(TopStrip, AClickStepsThePreviewBack) {
    const auto click = [&] {
        QWidget* strip = control("Box1", 20).widget();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 0), QPointF(1, 0), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(strip, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 0), QPointF(1, 0), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        // The release follows the press at the same point, so that the strip sees a complete
        // click.
        QApplication::sendEvent(strip, &release);
    };
    struct Case {
        const char* name;
        QString file;
        QString from;
        QString to;
    };
    const Case cases[] = {
        {"no import file", QString(), u"3"_s, u"3"_s},
        {"third record", u"/tmp/import.csv"_s, u"3"_s, u"2"_s},
        {"first record", u"/tmp/import.csv"_s, u"1"_s, u"1"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous click hid this control, so it is shown again to make the check after the
        // next click count.
        control("hover").setVisible(true);
        control("impofilename").setText(c.file);
        control("irecnum").setText(c.from);
        click();
        EXPECT_FALSE(control("hover").visible());
        EXPECT_EQ(text("irecnum"), c.to);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, TopStrip, ::testing::Values(Backend::Embedded), backendParamName);

}  // namespace
}  // namespace ambrel::testing
