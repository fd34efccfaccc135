#pragma once

#include "platform/widgets/Canvas.h"

#include <QColor>
#include <QString>

namespace ambrel::ui {

// A titled section frame: a rounded outline in one colour and, when it has a title, a bar of that
// colour across its top with the title in white. Inside the frame the window shows through, and
// the controls it encloses stand on it. Settings: "title" (text), "colour" (Rgb), "linesize" (int).
class RectBox : public platform::Canvas {
public:
    static constexpr int kTitleHeight = 20;

    explicit RectBox(QWidget* parent);

    QString title;  // empty: no title bar
    QColor colour{0, 0, 0};
    int linesize = 3;

    bool applySetting(std::string_view key, const platform::SettingValue& value) override;
    void paint(QPainter& g) override;
};

}  // namespace ambrel::ui
