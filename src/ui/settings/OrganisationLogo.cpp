#include "ui/settings/OrganisationLogo.h"

#include "core/Init.h"
#include "platform/Pictures.h"
#include "platform/Responder.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/EditField.h"
#include "ui/settings/settings.h"

#include <QPainter>

namespace ambrel::ui::logo {

namespace {

QImage pictureAt(const QString& path) {
    const platform::Result<QImage> picture = platform::loadPicture(path);
    return picture.ok() ? *picture : QImage();
}

}  // namespace

void load(settings& window) {
    const QString path = window.CompanyInfo(20).text();
    if (!path.isEmpty()) window.logopicture = pictureAt(path);
}

void choose(settings& window) {
    if (init::userlevel >= init::UserLevel::ReadOnly) return;
    const QString path = platform::responder().openFile({});
    if (path.isEmpty()) return;
    window.CompanyInfo(20).setText(path);
    const QImage picture = pictureAt(path);
    if (picture.isNull()) {
        window.logopicture = QImage();
        platform::responder().message(QStringLiteral("This format is not supported"));
        return;
    }
    // Kept square, as wide as it is high, with the picture stretched over it.
    QImage square(picture.width(), picture.width(), QImage::Format_RGB16);
    square.fill(Qt::white);
    QPainter painter(&square);
    painter.drawImage(square.rect(), picture);
    painter.end();
    window.logopicture = square;
    window.Canvas1().refresh();
}

void paint(const settings& window, QPainter& g) {
    const QRect area = g.window();
    g.fillRect(area, Qt::white);
    g.setPen(Qt::black);
    g.drawRect(area.adjusted(0, 0, -1, -1));
    if (!window.logopicture.isNull()) {
        g.drawImage(area, window.logopicture);
        return;
    }
    if (init::userlevel >= init::UserLevel::ReadOnly) return;
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(10);
    g.setFont(font);
    const QFontMetrics metrics(font);
    for (const auto& [text, baseline] :
         {std::pair{QStringLiteral("Click here to"), 25}, std::pair{QStringLiteral("add a picture"), 40}}) {
        g.drawText((area.width() - metrics.horizontalAdvance(text)) / 2, baseline, text);
    }
}

void remove(settings& window) {
    window.logopicture = QImage();
    window.Canvas1().refresh();
}

}  // namespace ambrel::ui::logo
