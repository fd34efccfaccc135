/*
 * Keeps the logo as a picture in the window and its path in CompanyInfo 20. load and choose both
 * read the file through pictureAt, and a null image stands for no logo throughout.
 */
#include "ui/settings/OrganisationLogo.h"

#include "core/Init.h"
#include "platform/Pictures.h"
#include "platform/Responder.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/EditField.h"
#include "ui/common/PictureBox.h"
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
    // Levels rise as rights fall, so this turns away ReadOnly and everything above it; paint uses
    // the opposite test to tell the picture box whether a logo may be added.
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
    // The square has no alpha channel, so transparent parts of the picture come out white. A
    // picture of 400 by 200 becomes 400 by 400, drawn at twice its height.
    square.fill(Qt::white);
    QPainter painter(&square);
    painter.drawImage(square.rect(), picture);
    // Painting is finished before the window takes the image, so no painter is still active on it
    // when it is copied.
    painter.end();
    window.logopicture = square;
    window.Canvas1().refresh();
}

void paint(const settings& window, QPainter& g) {
    paintPictureBox(g, window.logopicture, init::userlevel < init::UserLevel::ReadOnly);
}

void remove(settings& window) {
    window.logopicture = QImage();
    window.Canvas1().refresh();
}

}  // namespace ambrel::ui::logo
