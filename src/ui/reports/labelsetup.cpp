/*
 * Builds the Paper Setup sheet, fills it from a layout file and writes the edited values back.
 * loaddetails() has to succeed first, because it sets the path that processdetails() later reads
 * from and names its target by. OK runs processdetails(), which saves the file before it tells the
 * label code, the designer and the main window about the result. A failure on that road up to the
 * save shows a message and leaves the sheet open with what was typed.
 */
#include "ui/reports/labelsetup.h"

#include "designer/LayoutDesign.h"
#include "designer/PageSetup.h"
#include "designer/QuickReport.h"
#include "labels/Layout.h"
#include "labels/LayoutFiles.h"
#include "labels/Parselabels.h"
#include "platform/AtomicWriter.h"
#include "platform/Responder.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/WindowInstance.h"
#include "ui/main/MainWindow.h"
#include "ui/main/PageChange.h"
#include "ui/reports/ReportsPage.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

namespace ambrel::ui {

namespace {

using platform::ControlSpec;
using platform::Event;
using platform::ParentRef;

const platform::WindowSpec kLabelSetupSpec = {
    .name = "labelsetup",
    .title = "Paper Setup",
    .width = 509,
    .height = 502,
    .frame = platform::FrameKind::Sheet,
    .placement = platform::Placement::ParentWindow,
};

// Parent of the data-source captions and fields, so that they form one group on Canvas1. Their
// positions are still counted from the window: the first caption's top, 264, lies inside the
// canvas, which runs from 251 to 438.
constexpr ParentRef kSource{"Canvas1"};

ControlSpec caption(std::string_view name, int left, int top, int width, std::string_view text, ParentRef parent = {}) {
    return {.kind = platform::kinds::StaticText,
            .name = name,
            .parent = parent,
            .left = left,
            .top = top,
            .width = width,
            .height = 20,
            .text = text,
            .font = {.family = "Arial", .size = 10, .bold = true},
            .align = platform::Align::Right};
}

// The tab number is given apart from the position in the list, so the rows below can stand in
// reading order while the focus moves in another.
ControlSpec setupField(std::string_view name, int left, int top, int width, int height, int tab,
                       ParentRef parent = {}) {
    return {.kind = platform::kinds::EditField,
            .name = name,
            .parent = parent,
            .left = left,
            .top = top,
            .width = width,
            .height = height,
            .font = {.family = "Arial", .size = 12},
            .tabOrder = tab};
}

// In the window's tab order: the data-source fields, the template name, OK, Cancel, then the
// geometry row by row.
std::vector<ControlSpec> labelSetupControls() {
    // Tab numbers: 0 to 5 for the source fields, 7 for the name, 8 for OK, 9 for Cancel and 10 to
    // 17 for the geometry. Buttons and fields share this one sequence, so a new control needs a
    // number that fits between its neighbours.
    std::vector<ControlSpec> rows = {
        caption("StaticText10", 47, 33, 100, "Template Name:"),
        setupField("EditField1", 159, 32, 292, 21, 7),
        caption("StaticText9", 39, 83, 153, "All Sizes Are In mm"),
        caption("StaticText1", 47, 118, 100, "Top Margin:"),
        setupField("topm", 159, 117, 80, 22, 10),
        caption("StaticText2", 259, 119, 100, "Left Margin:"),
        setupField("leftm", 371, 118, 80, 22, 11),
        caption("StaticText3", 47, 153, 100, "Number Across:"),
        setupField("numacross", 159, 152, 80, 22, 12),
        caption("StaticText4", 259, 154, 100, "Number Down:"),
        setupField("numdown", 371, 153, 80, 22, 13),
        caption("StaticText5", 47, 188, 100, "Width:"),
        setupField("lwidth", 159, 187, 80, 22, 14),
        caption("StaticText6", 259, 189, 100, "Height:"),
        setupField("lheight", 371, 188, 80, 22, 15),
        caption("StaticText7", 47, 223, 100, "Page Width:"),
        setupField("pagew", 159, 222, 80, 22, 16),
        caption("StaticText8", 259, 224, 100, "Page Height:"),
        setupField("pageh", 371, 223, 80, 22, 17),
        {.kind = platform::kinds::Canvas, .name = "Canvas1", .left = 15, .top = 251, .width = 479, .height = 187},
        caption("StaticText11", 51, 264, 100, "Search String:", kSource),
        setupField("sqlstrin", 163, 263, 292, 21, 0, kSource),
        caption("StaticText15", 51, 292, 100, "Database:", kSource),
        setupField("dbase", 163, 291, 292, 21, 4, kSource),
        caption("StaticText12", 51, 319, 100, "Field 1 Label:", kSource),
        setupField("fld1lab", 163, 318, 120, 22, 1, kSource),
        caption("StaticText13", 51, 347, 100, "Field 2 Label:", kSource),
        setupField("fld2lab", 163, 346, 120, 22, 2, kSource),
        caption("StaticText14", 51, 374, 100, "Field 3 Label:", kSource),
        setupField("fld3lab", 163, 373, 120, 22, 3, kSource),
        caption("StaticText16", 20, 404, 131, "Title and Item Headings", kSource),
        setupField("titl", 163, 403, 292, 22, 5, kSource),
        {.kind = platform::kinds::PushButton,
         .name = "PushButton2",
         .left = 292,
         .top = 455,
         .width = 69,
         .height = 20,
         .text = "Cancel",
         .font = {.family = "System", .size = 12},
         .tabOrder = 9,
         .events = {platform::on<Event::Action>(&labelsetup::PushButton2_Action)}},
        {.kind = platform::kinds::PushButton,
         .name = "PushButton1",
         .left = 382,
         .top = 455,
         .width = 69,
         .height = 20,
         .text = "OK",
         .font = {.family = "System", .size = 12},
         .tabOrder = 8,
         .events = {platform::on<Event::Action>(&labelsetup::PushButton1_Action)}},
    };
    // Index 2 is the "All Sizes Are In mm" note, which caption() has aligned right like the
    // others. The index goes by position, so a row put in before it must move this number too.
    rows[2].align = platform::Align::Left;
    return rows;
}

// One value for the whole process: empty means that the keyboard is asked. A value set here stays
// in force for later dialogs until it is set to nullopt again.
std::optional<bool>& altOverride() {
    static std::optional<bool> held;
    return held;
}

// Reports its own failure, so a caller only has to stop on false and must not show a second
// message.
bool writeLayout(const QString& target, const parselabels::Layout& layout) {
    if (const platform::Status written = platform::AtomicWriter::writeFile(target, layout.bytes()); !written) {
        platform::responder().message(
            platform::withCause(QStringLiteral("The layout could not be saved"), written.reason()));
        return false;
    }
    return true;
}

}  // namespace

labelsetup::labelsetup() : Window(kLabelSetupSpec) { addControls(labelSetupControls()); }

labelsetup& labelsetup::instance() { return platform::instance<labelsetup>(); }

labelsetup* labelsetup::existingInstance() { return platform::existingInstance<labelsetup>(); }

void labelsetup::setAltHeldForTests(std::optional<bool> held) { altOverride() = held; }

// Asks for the keys held down at this moment, not for those recorded with the last event, so the
// answer depends on when it is called.
bool labelsetup::altHeld() {
    if (altOverride()) return *altOverride();
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
}

// The file is read before anything is touched: when that fails, the path and the fields keep what
// they had from an earlier load.
bool labelsetup::loaddetails(const QString& path) {
    const platform::Result<parselabels::Layout> layout = parselabels::Layout::load(path);
    if (!layout) {
        platform::responder().message(
            platform::withCause(QStringLiteral("The layout could not be opened"), layout.reason()));
        return false;
    }
    path_ = path;
    const designer::PageSetup setup = designer::readPageSetup(*layout);
    // Only the file name is shown, without its folder. processdetails() compares the field with
    // this same form to tell whether the operator has renamed the layout.
    need(u"EditField1").setText(QFileInfo(path).fileName());
    const std::pair<const char16_t*, const QString*> fields[] = {
        {u"topm", &setup.top},           {u"leftm", &setup.left},         {u"numacross", &setup.across},
        {u"numdown", &setup.down},       {u"lwidth", &setup.width},       {u"lheight", &setup.height},
        {u"pagew", &setup.pageWidth},    {u"pageh", &setup.pageHeight},   {u"sqlstrin", &setup.query},
        {u"dbase", &setup.database},     {u"fld1lab", &setup.prompts[0]}, {u"fld2lab", &setup.prompts[1]},
        {u"fld3lab", &setup.prompts[2]},
    };
    // The table holds pointers into setup, so it can be used only while that local lives. A field
    // added here needs its counterpart in processdetails(), or its edits are dropped.
    for (const auto& [name, value] : fields) need(QStringView(name)).setText(*value);
    need(u"titl").setText(setup.headings.value_or(QString()));
    // The headings field stands only where the layout has a headings line to write it into.
    need(u"titl").setEnabled(setup.headings.has_value());
    return true;
}

// Works on the file as it is now on disk, not on a copy kept since loaddetails(). Name check, page
// set-up and save follow in that order, and each returns false before the next begins, so a
// refused value never reaches the file.
bool labelsetup::processdetails() {
    platform::Result<parselabels::Layout> layout = parselabels::Layout::load(path_);
    if (!layout) {
        platform::responder().message(
            platform::withCause(QStringLiteral("The layout could not be opened"), layout.reason()));
        return false;
    }
    // A new name makes a new layout beside the old one, which stays as it was.
    QString target = path_;
    // Blanks around the name do not count as a change, but a difference in upper and lower case
    // does, as the comparison is exact.
    const QString name = need(u"EditField1").text().trimmed();
    if (name != QFileInfo(path_).fileName()) {
        // Two refusals share this branch: a name the check rejects shows the check's reason, and
        // an empty name that the check lets through gets the message written here.
        if (const platform::Status valid = designer::checkLayoutName(name); !valid || name.isEmpty()) {
            platform::responder().message(valid ? QStringLiteral("Enter a name for the layout") : valid.reason());
            return false;
        }
        target = QFileInfo(path_).dir().filePath(name);
    }
    // Starting from the layout's own set-up keeps the headings absent where the layout has none;
    // the fields then replace the rest. Their text is passed on as typed, without any conversion
    // to numbers here.
    designer::PageSetup setup = designer::readPageSetup(*layout);
    setup.top = need(u"topm").text();
    setup.left = need(u"leftm").text();
    setup.across = need(u"numacross").text();
    setup.down = need(u"numdown").text();
    setup.width = need(u"lwidth").text();
    setup.height = need(u"lheight").text();
    setup.pageWidth = need(u"pagew").text();
    setup.pageHeight = need(u"pageh").text();
    setup.query = need(u"sqlstrin").text();
    setup.database = need(u"dbase").text();
    setup.prompts = {need(u"fld1lab").text(), need(u"fld2lab").text(), need(u"fld3lab").text()};
    // Matches the field disabled in loaddetails(): without a headings line the field's text is
    // ignored, so none is added to the layout.
    if (setup.headings) setup.headings = need(u"titl").text();
    // This changes only the layout in memory. The file is untouched until writeLayout().
    if (const platform::Status applied = designer::applyPageSetup(*layout, setup); !applied) {
        platform::responder().message(applied.reason());
        return false;
    }
    // The save comes before the steps below because they name or reload the target, which under a
    // new name may not exist until now.
    if (!writeLayout(target, *layout)) return false;
    parselabels::SetLabelLayoutName(target);
    // The designer goes on with the layout as written (its own changes were settled before).
    if (parselabels::editmode) std::ignore = designer::loadDesign(target);
    // The save stands without a main window; then there is simply no preview to redraw. The layout
    // is kept for the reports page only while that page is in front.
    if (MainWindow* window = MainWindow::existingInstance()) {
        if (window->TabPanel1().value() == MainWindow::ReportsPage) pagechange::keepReportsLayout(*window);
        reports::repaintCanvas(*window);
    }
    return true;
}

// A failed save returns before close(), so the operator can correct the fields and press OK again.
void labelsetup::PushButton1_Action() {
    if (!processdetails()) return;
    // The layout lists are read again from the layouts folder, where a layout made under a new name
    // now lies beside the others.
    std::ignore = parselabels::readlayouts(1);
    close();
}

// There is nothing to undo: edits live only in the fields until OK writes them.
void labelsetup::PushButton2_Action() { close(); }

}  // namespace ambrel::ui
