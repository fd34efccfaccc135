#include "ui/common/ProgramLogo.h"

namespace ambrel::ui {

namespace {

std::function<QImage()>& provider() {
    static std::function<QImage()> current;
    return current;
}

}  // namespace

QImage programLogo() { return provider() ? provider()() : QImage(); }

void setProgramLogoProvider(std::function<QImage()> logo) { provider() = std::move(logo); }

}  // namespace ambrel::ui
