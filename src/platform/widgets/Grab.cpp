#include "platform/widgets/Grab.h"

#include "platform/Pictures.h"
#include "platform/widgets/Control.h"

#include <QWidget>

namespace ambrel::platform {

QImage grabImage(QWidget& widget) {
    widget.ensurePolished();
    QImage picture(widget.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    // render() draws the widget even while its window is not on screen.
    widget.render(&picture, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return picture;
}

QImage grabImage(const Control& control) { return grabImage(*control.widget()); }

Status grabToPng(QWidget& widget, const QString& path) { return savePicture(grabImage(widget), path, "PNG"); }

}  // namespace ambrel::platform
