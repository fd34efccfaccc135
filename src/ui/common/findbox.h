#pragma once

#include "platform/widgets/Canvas.h"

#include <QString>

namespace ambrel::ui {

// A find button: a canvas that carries what it opens in `dataset` (a kind, optionally "~" and a
// selection for the list window). Its window draws it and handles its clicks. Setting: "dataset".
class findbox : public platform::Canvas {
public:
    explicit findbox(QWidget* parent) : Canvas(parent) {}

    QString dataset;

    // The part before the first "~": "ambreluser", "ambrelitem", "ambrelloc", "ambrellog" or "calender".
    QString kind() const { return dataset.section(u'~', 0, 0); }

    bool applySetting(std::string_view key, const platform::SettingValue& value) override;
};

}  // namespace ambrel::ui
