#include "ui/reports/Reports.h"

#include "designer/DesignFrames.h"
#include "designer/LayoutDesign.h"
#include "labels/LabelServices.h"
#include "labels/Parselabels.h"
#include "platform/Responder.h"
#include "platform/widgets/Control.h"
#include "ui/main/LayoutCommands.h"
#include "ui/main/MainServices.h"
#include "ui/main/MainWindow.h"
#include "ui/reports/ReportsPage.h"
#include "ui/reports/labelsetup.h"
#include "ui/reports/properties.h"

#include <memory>

namespace ambrel::ui {

namespace {

// The main window's methods that the reports page provides.
class ReportCommands final : public LayoutCommands {
public:
    void doeditlayouts(MainWindow& window, int list, const QString& text) override {
        reports::doeditlayouts(window, list, text);
    }
    bool leaveLayoutEditing(MainWindow& window, LeavingEdits leaving) override {
        return reports::leaveEditMode(window, leaving);
    }
    void printcurrentitem(MainWindow& window, int) override { reports::printcurrentitem(window); }
    void printcurrentlayout(MainWindow& window, const QString& fileName) override {
        reports::printcurrentlayout(window, fileName);
    }
    void showpopular(MainWindow& window, const QString& fileName) override { reports::showpopular(window, fileName); }
    void createquickreport(MainWindow& window) override { reports::createquickreport(window); }
};

std::function<QImage(int)>& icons() {
    static std::function<QImage(int)> pictures;
    return pictures;
}

// The label engine holds its designer hook shared; the canvas draws through the same one.
std::shared_ptr<designer::DesignFrames>& frames() {
    static auto hook = std::make_shared<designer::DesignFrames>();
    return hook;
}

}  // namespace

void installReports() {
    MainServices::current().layouts = std::make_shared<ReportCommands>();
    parselabels::LabelServices::current().designer = frames();
    reports::registerCanvasHandlers();
    reports::registerFieldHandlers();
    reports::registerElementMenus();
    reports::registerWizardHandlers();
}

void setPaletteIcons(std::function<QImage(int)> pictures) { icons() = std::move(pictures); }

namespace reports {

designer::DesignFrames& designFrames() { return *frames(); }

QImage paletteIcon(int kind) { return icons() ? icons()(kind) : QImage(); }

void loadproperties(MainWindow& window) { properties::instance().fill(window, designer::currentDesign()); }

void closePalette() {
    if (properties* palette = properties::existingInstance()) palette->close();
}

void editSize(MainWindow&) {
    // Asked again while it is open: the dialog comes forward with what the operator typed.
    if (labelsetup* open = labelsetup::existingInstance()) {
        open->raise();
        open->activateWindow();
        return;
    }
    if (parselabels::labellayoutname.isEmpty()) {
        platform::responder().message(QStringLiteral("You have not chosen a layout"));
        return;
    }
    // The dialog writes the file: the designer's own changes are settled first.
    if (parselabels::editmode && !settleChanges()) return;
    labelsetup& dialog = labelsetup::instance();
    if (!dialog.loaddetails(parselabels::labellayoutname)) {
        dialog.close();
        return;
    }
    // The data source and the headings are for those who hold Alt as it opens.
    dialog.need(u"Canvas1").setVisible(labelsetup::altHeld());
}

}  // namespace reports

}  // namespace ambrel::ui
