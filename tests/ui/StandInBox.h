#pragma once

#include "platform/widgets/ControlKinds.h"
#include "ui/common/BoxKind.h"

#include <QColor>
#include <QPainter>
#include <QVariant>
#include <QWidget>

// Stands in for the barcode plug-in's rollover button in tests that run without the plug-in: it
// takes the same settings (as properties) and draws its frame and caption, under a kind name of
// its own.
namespace ambrel::ui::test {

class StandInBox : public QWidget {
public:
    explicit StandInBox(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter g(this);
        g.setPen(property("ForeColor").value<QColor>());
        const int line = property("Line").toInt();
        if (line == 1) g.drawRoundedRect(rect().adjusted(0, 0, -1, -1), 5, 5);
        if (line == 2) g.drawLine(0, 0, width(), 0);
        g.setPen(property("BackColor").value<QColor>());
        g.drawText(rect(), Qt::AlignCenter, property("Text").toString());
    }
};

inline void useStandInBox() {
    platform::registerWidgetKind("StandInBox", [](QWidget* parent) { return new StandInBox(parent); });
    setBoxKindForTests("StandInBox");
}

}  // namespace ambrel::ui::test
