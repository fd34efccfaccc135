#include "platform/Application.h"
#include "platform/Responder.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Grab.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/Window.h"
#include "support/AppTest.h"
#include "support/LogCapture.h"

#include <QPainter>
#include <QTimer>

#include <gtest/gtest.h>

namespace ambrel::platform {
namespace {

// A canvas and a list whose paint handlers ask the operator, as a paint must never do, and a
// timer that the event loop would run if a paint pumped it.
class AskingWindow : public Window {
public:
    AskingWindow() : Window({.name = "AskingWindow", .width = 200, .height = 120}) {
        std::ignore = addControls(std::vector<ControlSpec>{
            {.kind = kinds::Canvas,
             .name = "Canvas1",
             .left = 0,
             .top = 0,
             .width = 80,
             .height = 80,
             .events = {on<Event::Paint>(&AskingWindow::Canvas1_Paint)}},
            {.kind = kinds::ListBox,
             .name = "ListBox1",
             .left = 90,
             .top = 0,
             .width = 100,
             .height = 100,
             .events = {on<Event::CellBackgroundPaint>(&AskingWindow::ListBox1_CellBackgroundPaint)}},
        });
        need<ListBox>(u"ListBox1").addRow(QStringLiteral("one"));
    }

    void Canvas1_Paint(QPainter& g) {
        g.fillRect(g.window(), Qt::blue);
        responder().message(QStringLiteral("A message from a paint"));
        answer = responder().ask(QStringLiteral("A question from a paint"), {});
        doEvents();
        ++paints;
    }
    bool ListBox1_CellBackgroundPaint(QPainter&, int, int) {
        path = responder().openFile({.title = QStringLiteral("A file from a cell")});
        return false;
    }

    Answer answer = Answer::Yes;
    QString path = QStringLiteral("untouched");
    int paints = 0;
};

using PaintRefusal = testing::AppTest;

// A paint that asks is refused whole: nothing opens, the question is cancelled, the dialog gives
// no path, the event loop is not pumped, and every prompt is in the log; the same prompts outside
// a paint reach the operator afterwards.
TEST_F(PaintRefusal, APromptAskedForInsideAPaintIsRefusedAndLogged) {
    checkUnexpectedPrompts_ = false;
    AskingWindow window;
    ASSERT_TRUE(window.buildStatus().ok()) << window.buildStatus().reason().toStdString();
    window.show();
    bool timerRan = false;
    QTimer::singleShot(0, &window, [&timerRan] { timerRan = true; });
    testing::LogCapture log;
    ASSERT_TRUE(grabToPng(window, QStringLiteral("asking.png")).ok());

    ASSERT_GE(window.paints, 1);
    EXPECT_EQ(window.answer, Answer::Cancel);
    EXPECT_TRUE(window.path.isEmpty());
    EXPECT_FALSE(timerRan);
    EXPECT_TRUE(responder_.prompts().empty());
    const QStringList refused = responder_.unexpected();
    EXPECT_TRUE(refused.contains(u"while painting, message: A message from a paint"_qs))
        << refused.join(u"; ").toStdString();
    EXPECT_TRUE(refused.contains(u"while painting, question: A question from a paint"_qs));
    EXPECT_TRUE(refused.contains(u"while painting, file dialog: A file from a cell"_qs));
    EXPECT_TRUE(log.lines().contains(u"Not shown, as a window was being painted: message: A message from a paint"_qs))
        << log.lines().join(u"; ").toStdString();

    // After the paint the responder is the operator's again.
    responder_.clear();
    responder_.answerYes();
    responder().message(QStringLiteral("A message after the paint"));
    EXPECT_EQ(responder().ask(QStringLiteral("A question after the paint"), {}), Answer::Yes);
    EXPECT_EQ(responder_.messages(), QStringList{u"A message after the paint"_qs});
}

}  // namespace
}  // namespace ambrel::platform
