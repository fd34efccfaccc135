#pragma once

#include <QFont>
#include <QStringView>

namespace ambrel::ui {

struct FontStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// The layouts' fonts by their names ("Arial", "Geneva", "Helvetica", "System"), sized in points
// that are used as pixels: the layouts were drawn for a 72-dpi screen.
QFont controlFont(QStringView family, int points, FontStyle style = {});

}  // namespace ambrel::ui
