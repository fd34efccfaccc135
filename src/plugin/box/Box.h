#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace ambrel::barcodes {

// The rollover button: a bold centred caption, an optional rounded frame or top rule, an optional
// drop-down arrow and a grey highlight while the pointer is over it. It paints no background.
// The window reacts to its MouseUp event as the button's action.
class Box : public QWidget {
    Q_OBJECT
    // Despite the names, BackColor colours the caption and the arrow, ForeColor the frame.
    Q_PROPERTY(QColor BackColor READ backColor WRITE setBackColor)
    Q_PROPERTY(QColor ForeColor READ foreColor WRITE setForeColor)
    Q_PROPERTY(int Popup READ popup WRITE setPopup)
    Q_PROPERTY(int Line READ line WRITE setLine)
    Q_PROPERTY(int LineSize READ lineSize WRITE setLineSize)
    Q_PROPERTY(int Rollover READ rollover WRITE setRollover)
    Q_PROPERTY(QString Text READ text WRITE setText)

public:
    explicit Box(QWidget* parent = nullptr);

    QColor backColor() const { return fillColor_; }
    void setBackColor(const QColor& color);
    QColor foreColor() const { return lineColor_; }
    void setForeColor(const QColor& color);
    int popup() const { return popup_; }  // 1 draws the drop-down arrow
    void setPopup(int popup);
    int line() const { return liner_; }  // 1 rounded frame, 2 rule along the top, else none
    void setLine(int line);
    int lineSize() const { return lineSize_; }  // pen size of the frame or rule when above 0
    void setLineSize(int size);
    int rollover() const { return rollover_; }  // 1 highlights while the pointer is over it
    void setRollover(int rollover);
    QString text() const { return text_; }
    void setText(const QString& text);

    // Turns the caption colour red and raises Action with the red component. It does not redraw:
    // the caption turns red at the next redraw.
    void MakeRed();
    // Red for 0, green for 1, blue for any other value.
    int ColorComponent(int v) const;

    // Whether the rollover highlight is on screen.
    bool highlighted() const { return highlighted_; }

signals:
    void Action(int Red);
    // Raised when an enabled control is pressed; what the handler returns is not used.
    void MouseDown(int X, int Y);
    void MouseUp(int X, int Y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void drawArrow(QPainter& painter) const;
    void drawCaption(QPainter& painter) const;
    void drawHighlight(QPainter& painter) const;

    QColor fillColor_ = Qt::black;
    int popup_ = 0;
    int liner_ = 0;
    int rollover_ = 0;
    QString text_;
    QColor lineColor_ = Qt::black;
    int lineSize_ = 0;
    bool highlighted_ = false;
    bool pressed_ = false;
};

}  // namespace ambrel::barcodes
