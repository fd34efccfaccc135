/*
 * Draws a picture and then whatever the Paint handler adds. Qt's paint event reaches the private
 * surface widget, which opens a painter and passes it to the canvas's virtual paint().
 */
#include "platform/widgets/Canvas.h"

#include "platform/PaintUnderWay.h"

#include <QPainter>
#include <QWidget>

namespace ambrel::platform {

namespace {

class Surface : public QWidget {
public:
    explicit Surface(QWidget* parent) : QWidget(parent) {}
    Canvas* canvas = nullptr;

protected:
    void paintEvent(QPaintEvent*) override {
        if (canvas == nullptr) return;
        const PaintUnderWay painting;
        QPainter painter(this);
        canvas->paint(painter);
    }
};

}  // namespace

Canvas::Canvas(QWidget* parent) : Control(new Surface(parent)) {
    static_cast<Surface*>(widget())->canvas = this;
    widget()->setFocusPolicy(Qt::NoFocus);
}

void Canvas::setBackdrop(const QImage& picture) {
    backdrop_ = picture;
    refresh();
}

void Canvas::paint(QPainter& g) {
    if (!backdrop_.isNull()) g.drawImage(QPoint(0, 0), backdrop_);
    if (!handles(Event::Paint)) return;
    // The handler may change pen, clip or transform; restoring them lets a derived paint() go on
    // with the painter as it was.
    g.save();
    EventArgs args{.painter = &g};
    raise(Event::Paint, args);
    g.restore();
}

}  // namespace ambrel::platform
