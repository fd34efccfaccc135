#include "designer/DesignFrames.h"
#include "designer/LayoutDesign.h"
#include "labels/Parselabels.h"
#include "labels/PrintDriver.h"
#include "platform/Application.h"
#include "platform/Responder.h"
#include "platform/widgets/Canvas.h"
#include "ui/main/MainHandlers.h"
#include "ui/main/MainWindow.h"
#include "ui/reports/ReportsPage.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QTimer>

#include <optional>

// The reports page's canvas Canvas6: the preview of the chosen layout, and in edit mode the
// designer's surface. A paint draws the layout through the label engine into a picture of the
// canvas, as a print draws it, and shows that picture with the selection's frame over it; in edit
// mode the design notes where each element was drawn, and a press selects what is under it there.
// While an element is dragged only its outline moves, over the picture already drawn: no drag
// event runs the layout again.
namespace ambrel::ui::reports {

namespace {

using designer::LayoutDesign;

struct Canvas {
    QImage drawn;                            // the layout as last drawn
    bool fresh = false;                      // drawn for the press just before the paint
    std::optional<designer::Frame> outline;  // the dragged element's outline
    QPoint last;                             // the pointer at the last drag event
    QStringList told;                        // what the drawing last had to tell, told once
};

Canvas& canvas() {
    static Canvas state;
    return state;
}

// What a drawing met (a layout that cannot print, records that cannot be read) is told once, from
// the event loop after the paint that drew it: a message box opened inside the paint would end the
// program. It is told again only once the drawing has had something else to tell, or after the
// operator chose a layout again.
void tellAfterThePaint(MainWindow& window, const platform::Status& outcome) {
    Canvas& state = canvas();
    const QStringList messages = outcome.shown() ? QStringList() : outcome.messages();
    if (messages == state.told) return;
    state.told = messages;
    if (messages.isEmpty()) return;
    QTimer::singleShot(0, &window, [outcome] { platform::runHandler([&outcome] { platform::tell(outcome); }); });
}

// Runs the layout through the label engine into a picture of the canvas's size.
void drawLayout(MainWindow& window) {
    const platform::Canvas& control = window.Canvas6();
    QImage picture(std::max(1, control.width()), std::max(1, control.height()), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter g(&picture);
    platform::Status outcome = platform::Status::success();
    auto draw = [&g, &outcome] {
        QString query;
        outcome = parselabels::printlabel({.painter = &g, .onscreen = true}, query, parselabels::OutputMode::Screen);
    };
    if (parselabels::editmode) {
        designFrames().drawing(designer::currentDesign(), draw);
    } else {
        draw();
    }
    g.end();
    canvas().drawn = std::move(picture);
    tellAfterThePaint(window, outcome);
}

void drawOutline(QPainter& g, const designer::Frame& frame) {
    // A grey dotted one-pixel line, which shows on the layout's black and white alike.
    g.setPen(QPen(QColor(128, 128, 128), 1, Qt::DotLine));
    g.setBrush(Qt::NoBrush);
    g.drawRect(QRect(frame.x, frame.y, frame.width, frame.height).normalized());
}

void Canvas6_Paint(MainWindow& window, QPainter& g) {
    Canvas& state = canvas();
    const bool dragging = parselabels::editmode && designerState(window).indrag != 0 && !state.drawn.isNull();
    if (!dragging && !state.fresh) drawLayout(window);
    state.fresh = false;
    g.fillRect(0, 0, 1000, 1000, Qt::white);
    g.drawImage(0, 0, state.drawn);
    if (!parselabels::editmode) return;
    if (dragging) {
        if (state.outline) drawOutline(g, *state.outline);
    } else {
        designer::drawSelection(g, designer::currentDesign());
    }
}

bool Canvas6_MouseDown(MainWindow& window, int x, int y) {
    if (!parselabels::editmode) return false;
    designerState(window).indrag = 0;
    Canvas& state = canvas();
    state.outline.reset();
    // The frames of the layout as it is drawn now (margins, scroll bar and edits included).
    drawLayout(window);
    state.fresh = true;
    state.last = QPoint(x, y);
    designer::currentDesign().press(QPoint(x, y));
    loadproperties(window);
    window.Canvas6().refresh();
    // Control-click: the selected element's menu, and no drag.
    const Qt::KeyboardModifiers keys = QGuiApplication::keyboardModifiers();
    if (designer::currentDesign().hasSelection() && (keys & (Qt::ControlModifier | Qt::MetaModifier))) {
        openElementMenu(window);
        return false;
    }
    return true;
}

void Canvas6_MouseDrag(MainWindow& window, int x, int y) {
    if (!parselabels::editmode || !designer::currentDesign().hasSelection()) return;
    Canvas& state = canvas();
    if (QPoint(x, y) == state.last) return;
    state.last = QPoint(x, y);
    designerState(window).indrag = 1;
    state.outline = designer::currentDesign().outline(QPoint(x, y));
    window.Canvas6().refresh();
}

void Canvas6_MouseUp(MainWindow& window, int x, int y) {
    if (!parselabels::editmode) return;
    canvas().outline.reset();
    if (designerState(window).indrag != 0) {
        designerState(window).indrag = 0;
        // A line that cannot take the change stays as it was.
        if (!designer::currentDesign().finish(QPoint(x, y)).ok()) QApplication::beep();
    }
    repaintPage(window);
}

}  // namespace

void repaintCanvas(MainWindow& window) {
    canvas().fresh = false;
    window.Canvas6().refresh();
}

void drawChosenLayout(MainWindow& window) {
    canvas().told.clear();
    repaintCanvas(window);
}

void repaintPage(MainWindow& window) {
    canvas().fresh = false;
    window.update();
    if (platform::Control* banner = window.control(u"Canvas5")) banner->refresh();
    window.Canvas6().refresh();
}

void registerCanvasHandlers() {
    using platform::EventArgs;
    MainHandlers::set("Canvas6_Paint", [](MainWindow& window, EventArgs& args) {
        Canvas6_Paint(window, *args.painter);
        return false;
    });
    MainHandlers::set("Canvas6_MouseDown",
                      [](MainWindow& window, EventArgs& args) { return Canvas6_MouseDown(window, args.x, args.y); });
    MainHandlers::set("Canvas6_MouseDrag", [](MainWindow& window, EventArgs& args) {
        Canvas6_MouseDrag(window, args.x, args.y);
        return false;
    });
    MainHandlers::set("Canvas6_MouseUp", [](MainWindow& window, EventArgs& args) {
        Canvas6_MouseUp(window, args.x, args.y);
        return false;
    });
}

}  // namespace ambrel::ui::reports
