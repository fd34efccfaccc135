#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace ambrel::ui {

// A titled section frame: a rounded outline in one colour and, when it has a title, a bar of that
// colour across its top with the title in white. Inside the frame the window shows through.
class RectBox : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QColor colour MEMBER colour)
    Q_PROPERTY(int linesize MEMBER linesize)

public:
    explicit RectBox(QWidget* parent = nullptr);

    QString title;  // empty: no title bar
    QColor colour{0, 0, 0};
    int linesize = 3;

    static constexpr int kTitleHeight = 20;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace ambrel::ui
