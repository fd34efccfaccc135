#pragma once

#include <QColor>
#include <QPainter>
#include <QWidget>

// Stands in for the barcode plug-in's rollover button in tests that run without the plug-in: the
// same properties, a frame and the caption, registered under a name of its own.
namespace ambrel::ui::test {

class StandInBox : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor BackColor MEMBER back)
    Q_PROPERTY(QColor ForeColor MEMBER fore)
    Q_PROPERTY(int Popup MEMBER popup)
    Q_PROPERTY(int Line MEMBER line)
    Q_PROPERTY(int LineSize MEMBER lineSize)
    Q_PROPERTY(int Rollover MEMBER rollover)
    Q_PROPERTY(QString Text MEMBER text)

public:
    explicit StandInBox(QWidget* parent) : QWidget(parent) {}

    QColor back;
    QColor fore;
    int popup = 0;
    int line = 0;
    int lineSize = 0;
    int rollover = 0;
    QString text;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter g(this);
        if (line == 1) g.drawRoundedRect(rect().adjusted(0, 0, -1, -1), 5, 5);
        if (line == 2) g.drawLine(0, 0, width(), 0);
        g.setPen(back);
        g.drawText(rect(), Qt::AlignCenter, text);
    }
};

}  // namespace ambrel::ui::test
