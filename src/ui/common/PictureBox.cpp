/*
 * Paints a box from the painter's window inwards: white ground, black frame, then the stretched
 * picture, which covers the frame as well, or the two centred lines of the invitation.
 */
#include "ui/common/PictureBox.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <utility>

namespace ambrel::ui {

void paintPictureBox(QPainter& g, const QImage& picture, bool invite) {
    const QRect area = g.window();
    g.fillRect(area, Qt::white);
    g.setPen(Qt::black);
    g.setBrush(Qt::NoBrush);
    // One less at the right and bottom, because a one pixel outline falls just outside the
    // rectangle there.
    g.drawRect(area.adjusted(0, 0, -1, -1));
    if (!picture.isNull()) {
        g.drawImage(area, picture);
        return;
    }
    if (!invite) return;
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(10);
    g.setFont(font);
    const QFontMetrics metrics(font);
    for (const auto& [text, baseline] :
         {std::pair{QStringLiteral("Click here to"), 25}, std::pair{QStringLiteral("add a picture"), 40}}) {
        g.drawText((area.width() - metrics.horizontalAdvance(text)) / 2, baseline, text);
    }
}

}  // namespace ambrel::ui
