/*
 * Keeps two replaceable picture functions and asks them anew at each request, so that nothing is
 * cached here and a newly set provider counts from the next call.
 */
#include "ui/common/ProgramLogo.h"

#include <QPainter>

namespace ambrel::ui {

namespace {

// A static inside a function is built at its first use, so a provider can be set at any point of
// the start-up.
std::function<QImage()>& provider() {
    static std::function<QImage()> current;
    return current;
}

std::function<QImage()>& magnifier() {
    static std::function<QImage()> current;
    return current;
}

}  // namespace

// The test comes first because calling an empty std::function throws.
QImage programLogo() { return provider() ? provider()() : QImage(); }

void setProgramLogoProvider(std::function<QImage()> logo) { provider() = std::move(logo); }

QImage magnifierPicture() { return magnifier() ? magnifier()() : QImage(); }

void setMagnifierProvider(std::function<QImage()> picture) { magnifier() = std::move(picture); }

QImage logoBackdrop(QSize size, QPoint at) {
    QImage backdrop(size, QImage::Format_ARGB32_Premultiplied);
    backdrop.fill(QColor(255, 255, 255));
    const QImage logo = programLogo();
    if (!logo.isNull()) {
        QPainter g(&backdrop);
        g.drawImage(at, logo);
    }
    return backdrop;
}

}  // namespace ambrel::ui
