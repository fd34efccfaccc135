/*
 * Runs the floating palette that shows the selected element's values and turns the operator's
 * input into changes of the current design. fill() reads the selection into the rows, and a menu
 * choice or Return in the data field goes back through setField() as a "Name=value" text. After a
 * change, changed() redraws the canvas and fills the palette again from the design, so the design
 * stays the one source of what is shown. One menu serves all the rows: the member meni carries the
 * row number from the click to the menu's action.
 */
#include "ui/reports/properties.h"

#include "designer/LayoutDesign.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/ScreenFit.h"
#include "platform/widgets/WindowInstance.h"
#include "ui/main/MainWindow.h"
#include "ui/reports/ReportsPage.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPainter>
#include <QScreen>

namespace ambrel::ui {

namespace {

using designer::ElementType;
using platform::ControlSpec;
using platform::Event;
using platform::ParentRef;
using platform::Rgb;
namespace field = designer::field;

// Used for the window and for the picture painted behind it, so that the two keep the same size.
constexpr int kWidth = 230;
constexpr int kHeight = 248;

const platform::WindowSpec kPropertiesSpec = {
    .name = "properties",
    .title = "Properties",
    .width = kWidth,
    .height = kHeight,
    .frame = platform::FrameKind::Floating,
    .background = Rgb{229, 229, 229},
    .visible = false,
};

// The property rows hang on this panel, directly or through PagePanel1, so fill() can show or hide
// them in one step.
constexpr ParentRef kPanel{"Canvas1"};
constexpr ParentRef kPages{"PagePanel1"};
// These are positions in PagePanel1, whose PanelCount of 2 must grow with any page added here.
constexpr int kTextPage = 0;
constexpr int kBarcodePage = 1;

// One property row: its caption (StaticText1), its value (rollovers) and its arrow (PopupArrow2).
struct PropertyRow {
    // Index of the row's value and arrow, and the number by which choices() and
    // ContextualMenu1_Action() know the row. A new row needs a case in both.
    int row;
    // Numbered apart from row because the captions share the name StaticText1 with "Field Data",
    // which takes index 4. Text Size, for example, is row 4 but caption 2.
    int caption;
    std::string_view text;
    int captionLeft, captionTop;
    int valueLeft, valueTop;
    int page;  // kNoPage: on the panel itself
};
// Alignment sits on the panel itself because both element types have it. The barcode and text rows
// overlap, at tops 53 and 51 for instance, which works because only one page shows at a time.
constexpr PropertyRow kRows[] = {
    {0, 0, "Alignment", 24, 128, 104, 128, platform::kNoPage}, {1, 5, "Barcode Type", 24, 53, 102, 53, kBarcodePage},
    {2, 6, "Barcode Scale", 24, 72, 102, 72, kBarcodePage},    {3, 1, "Text Font", 23, 51, 104, 51, kTextPage},
    {4, 2, "Text Size", 23, 72, 104, 71, kTextPage},           {5, 3, "Text Style", 23, 94, 104, 93, kTextPage},
    {6, 7, "Text Under", 24, 91, 102, 91, kBarcodePage},
};

// The choices of each row's menu; row 3's are the installed fonts.
QStringList choices(int row) {
    // These texts are more than labels: ContextualMenu1_Action() writes most of them into the
    // design as they stand, compares with "Plain" and "Show Text", and takes the leading number of
    // sizes and scales. A changed wording has to be changed there as well.
    switch (row) {
        case 0:
            return {QStringLiteral("Left"), QStringLiteral("Centre"), QStringLiteral("Right")};
        case 1:
            return {QStringLiteral("EAN 128"), QStringLiteral("Code 128"), QStringLiteral("Code 39"),
                    QStringLiteral("EAN 13")};
        case 2:
            return {QStringLiteral("60%"),  QStringLiteral("80%"),  QStringLiteral("100%"),
                    QStringLiteral("120%"), QStringLiteral("150%"), QStringLiteral("200%")};
        case 3:
            return QFontDatabase::families();
        case 4:
            return {QStringLiteral("8"),  QStringLiteral("9"),  QStringLiteral("10"), QStringLiteral("12"),
                    QStringLiteral("14"), QStringLiteral("18"), QStringLiteral("24"), QStringLiteral("36")};
        case 5:
            return {QStringLiteral("Plain"), QStringLiteral("Bold"), QStringLiteral("Italic")};
        case 6:
            return {QStringLiteral("Show Text"), QStringLiteral("Hide Text")};
        default:
            return {};
    }
}

// Sets parent and page together, so that a row without a page goes to the panel and any other row
// to its page of PagePanel1.
ControlSpec in(ControlSpec control, const PropertyRow& row) {
    control.parent = row.page == platform::kNoPage ? kPanel : kPages;
    control.page = row.page;
    return control;
}

std::vector<ControlSpec> propertiesControls() {
    // The panel starts hidden, as there is no selection to show until fill() has run.
    std::vector<ControlSpec> rows = {
        {.kind = platform::kinds::Canvas,
         .name = "Canvas1",
         .left = 5,
         .top = 36,
         .width = 218,
         .height = 136,
         .visible = false},
        {.kind = platform::kinds::PagePanel,
         .name = "PagePanel1",
         .parent = kPanel,
         .left = 12,
         .top = 46,
         .width = 202,
         .height = 78,
         .settings = {{"PanelCount", 2}, {"Value", kTextPage}}},
    };
    for (const PropertyRow& row : kRows) {
        rows.push_back(in({.kind = platform::kinds::StaticText,
                           .name = "StaticText1",
                           .index = row.caption,
                           .left = row.captionLeft,
                           .top = row.captionTop,
                           .width = 73,
                           .height = 13,
                           .text = row.text,
                           .font = {.family = "Arial", .size = 10, .bold = true},
                           .textColor = Rgb{0, 0, 0}},
                          row));
        // "Items" only holds the place until fill() puts in the element's value. A value that
        // fill() does not recognise leaves the earlier text standing.
        rows.push_back(in({.kind = platform::kinds::StaticText,
                           .name = "rollovers",
                           .index = row.row,
                           .left = row.valueLeft,
                           .top = row.valueTop,
                           .width = 100,
                           .height = 14,
                           .text = "Items",
                           .font = {.family = "Arial", .size = 10, .bold = true},
                           .textColor = Rgb{109, 109, 109},
                           .events = {platform::on<Event::MouseDown>(&properties::rollovers_MouseDown)}},
                          row));
        // The arrow opens its row's menu as the value does.
        rows.push_back(in({.kind = platform::kinds::PopupArrow,
                           .name = "PopupArrow2",
                           .index = row.row,
                           .left = row.valueLeft + 92,
                           .top = row.valueTop + 8,
                           .width = 5,
                           .height = 6,
                           .events = {platform::on<Event::MouseDown>(&properties::rollovers_MouseDown)}},
                          row));
    }
    rows.push_back({.kind = platform::kinds::StaticText,
                    .name = "StaticText1",
                    .index = 4,
                    .parent = kPanel,
                    .left = 24,
                    .top = 150,
                    .width = 73,
                    .height = 13,
                    .text = "Field Data",
                    .font = {.family = "Arial", .size = 10, .bold = true},
                    .textColor = Rgb{0, 0, 0}});
    // The field takes several lines, yet Return does not start a new one: EditField1_KeyDown()
    // takes that key to store the text.
    rows.push_back({.kind = platform::kinds::EditField,
                    .name = "EditField1",
                    .parent = kPanel,
                    .left = 82,
                    .top = 148,
                    .width = 132,
                    .height = 16,
                    .font = {.family = "System", .size = 10},
                    .multiline = true,
                    .events = {platform::on<Event::KeyDown>(&properties::EditField1_KeyDown)}});
    // A single menu, emptied and filled for the clicked row each time it opens.
    rows.push_back({.kind = platform::kinds::ContextualMenu,
                    .name = "ContextualMenu1",
                    .events = {platform::on<Event::Action>(&properties::ContextualMenu1_Action)}});
    // The index is the kind handed to addanitem(): 0 barcode, 1 text, 2 line. The press is
    // answered with true so that the release, which does the insert, comes to the icon.
    for (int kind = 0; kind < 3; ++kind) {
        rows.push_back({.kind = platform::kinds::Canvas,
                        .name = "Canvas2",
                        .index = kind,
                        .left = std::array{14, 38, 63}[std::size_t(kind)],
                        .top = 219,
                        .width = 16,
                        .height = 16,
                        .events = {platform::on<Event::MouseDown>([](int, int, int) { return true; }),
                                   platform::on<Event::MouseUp>(&properties::Canvas2_MouseUp),
                                   platform::on<Event::Paint>(&properties::Canvas2_Paint)}});
    }
    return rows;
}

// Where the palette opens: beside the main window where the screen has room for it, so that it
// covers nothing; else over the right end of the layout canvas, which the preview of a portrait page
// leaves blank, below the page's boxes and buttons. Always inside the screen's available area.
QPoint placeFor(const MainWindow& window, QSize palette) {
    // The window manager's frame as the main window has it.
    const QSize frame = palette + (window.frameGeometry().size() - window.geometry().size());
    const QRect main = window.frameGeometry();
    const QScreen* screen = window.screen();
    // Without a screen the main window's own frame stands in for the area. Neither place beside
    // the window can lie inside that, so the palette then goes over the canvas.
    const QRect area = screen != nullptr ? screen->availableGeometry() : main;
    // The right side is tried first. QRect::right() is the last column inside, hence the + 1: a
    // window at 100 that is 1000 wide has right() 1099, and the palette starts at 1100. On the
    // left, a frame 240 wide would start at -140 and be refused on a screen that begins at 0.
    for (const QPoint beside :
         {QPoint(main.right() + 1, main.top()), QPoint(main.left() - frame.width(), main.top())}) {
        if (area.contains(QRect(beside, frame))) return beside;
    }
    const QWidget& canvas = *window.Canvas6().widget();
    // Lines up the right edges of frame and canvas: with a canvas 800 wide and a frame of 240 the
    // corner is at 560. It is mapped to screen coordinates because the area and move() use those.
    const QPoint corner = canvas.mapToGlobal(QPoint(canvas.width() - frame.width(), 0));
    return platform::fittedFrameCorner(QRect(corner, frame), area);
}

// The palette's own drawing of an icon whose picture the resources lack.
void drawIcon(QPainter& g, int kind) {
    g.setPen(QPen(Qt::black, 1));
    if (kind == 0) {
        // Neighbouring columns join into bars two pixels wide (3 and 4, 8 and 9, 11 and 12), with
        // a single one at 6, which gives a small barcode.
        for (const int x : {3, 4, 6, 8, 9, 11, 12}) g.drawLine(x, 3, x, 12);
    } else if (kind == 1) {
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(13);
        font.setBold(true);
        g.setFont(font);
        g.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("A"));
    } else {
        g.drawLine(3, 12, 12, 3);
    }
}

}  // namespace

// The window flag is set here, before fill() first shows the palette, because Qt hides a visible
// window when its flags change.
properties::properties() : Window(kPropertiesSpec) {
    addControls(propertiesControls());
    setWindowFlag(Qt::Tool, true);
}

properties& properties::instance() { return platform::instance<properties>(); }

properties* properties::existingInstance() { return platform::existingInstance<properties>(); }

// Paints the frames and headings as one picture behind the controls. Two of the texts depend on
// the design, header or body and the kind of selection, so fill() has it painted anew each time.
void properties::paintBackdrop(const designer::LayoutDesign& layoutDesign) {
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    picture.fill(QColor(229, 229, 229));
    QPainter g(&picture);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(10);
    font.setBold(true);
    g.setFont(font);
    // Fills first and outlines afterwards, since the outline shares its top and left edges with
    // the fill. It leaves the pen black.
    auto bar = [&g](int top, const QColor& fill) {
        g.fillRect(5, top, kWidth - 10, 5, fill);
        g.setPen(Qt::black);
        g.drawRect(5, top, kWidth - 10, 5);
    };
    auto box = [&g](int top, int height) {
        g.fillRect(5, top, kWidth - 10, height, Qt::white);
        g.setPen(Qt::black);
        g.drawRect(5, top, kWidth - 10, height);
    };
    bar(17, Qt::black);
    g.setPen(Qt::black);
    g.drawText(7, 13,
               layoutDesign.inHeader() ? QStringLiteral("Editing Header Of Layout")
                                       : QStringLiteral("Editing Body Of Layout"));
    // The box goes down before the bar at the same top, or its white would cover the bar. It spans
    // 37 to 173 and so frames Canvas1, which starts at 36 and is 136 high.
    box(37, 136);
    bar(37, Qt::black);
    const std::optional<designer::ElementValues> values = layoutDesign.selectedValues();
    g.setPen(Qt::black);
    g.drawText(7, 33,
               !values                                ? QStringLiteral("No Selection")
               : values->type == ElementType::Barcode ? QStringLiteral("Barcode")
                                                      : QStringLiteral("Text"));
    // Frames the three icons, which lie from 219 to 235 inside this box from 209 to 241.
    box(209, 32);
    bar(209, Qt::white);
    g.setPen(Qt::black);
    g.drawText(7, 205, QStringLiteral("Create New Items"));
    // The painter has to let go of the picture before it is handed over as the backdrop.
    g.end();
    setBackdrop(picture);
}

// Brings the palette in line with the design and makes sure it is on screen. The main window is
// needed only to find a place for it.
void properties::fill(MainWindow& window, const designer::LayoutDesign& layoutDesign) {
    platform::Control& panel = need(u"Canvas1");
    const std::optional<designer::ElementValues> values = layoutDesign.selectedValues();
    // Without a selection only the panel disappears. The window stays, because its icons can still
    // create new elements.
    if (!values) {
        panel.setVisible(false);
    } else {
        need(u"EditField1").setText(values->data);
        auto caption = [this](int row, const QString& text) { need(u"rollovers", row).setText(text); };
        // Other alignments leave the caption as it was.
        if (platform::sameText(values->align, u"Left")) caption(0, QStringLiteral("Left"));
        // Both spellings in a layout show as the one the menu offers.
        if (platform::sameText(values->align, u"Centre") || platform::sameText(values->align, u"Center"))
            caption(0, QStringLiteral("Centre"));
        if (platform::sameText(values->align, u"Right")) caption(0, QStringLiteral("Right"));
        auto& pages = need<platform::PagePanel>(u"PagePanel1");
        if (values->type == ElementType::Barcode) {
            // Only the rows of the page being shown are filled; those on the other page keep old
            // texts until an element of their type is selected.
            pages.setValue(kBarcodePage);
            caption(1, values->symbology);
            caption(2, QString::number(values->size));
            if (values->humans == u"0") caption(6, QStringLiteral("Hide Text"));
            if (values->humans == u"1") caption(6, QStringLiteral("Show Text"));
        } else {
            pages.setValue(kTextPage);
            caption(3, values->font);
            caption(4, QString::number(values->size));
            caption(5, values->style);
        }
        panel.setVisible(true);
    }
    // A floating window: the window manager keeps it above the program's windows at every click
    // on the canvas, and minimises it alone; the next selection brings it back.
    if (!isVisible()) {
        // Placed before it is shown, so it does not jump. An already visible palette is not moved,
        // which leaves it where the operator has dragged it.
        move(placeFor(window, size()));
        show();
    } else if (isMinimized()) {
        showNormal();
    }
    paintBackdrop(layoutDesign);
    update();
}

// The box is not visible while nothing is selected, and then the call does nothing. The window is
// activated first because keyboard focus works only in the active window; with all the text
// selected, typing replaces it.
void properties::editData() {
    auto* box = control<platform::EditField>(u"EditField1");
    if (box == nullptr || !box->visible()) return;
    activateWindow();
    box->setFocus();
    box->selectAll();
}

// To be called after the design has been changed. Does nothing when there is no main window.
void properties::changed() {
    if (MainWindow* window = MainWindow::existingInstance()) {
        reports::repaintCanvas(*window);
        fill(*window, designer::currentDesign());
    }
}

bool properties::rollovers_MouseDown(int index, int, int) {
    // Kept before the menu opens, because the action handler receives only the chosen text and not
    // the row it belongs to.
    meni = index;
    auto& menu = need<platform::ContextualMenu>(u"ContextualMenu1");
    menu.deleteAllRows();
    for (const QString& row : choices(index)) menu.addRow(row);
    std::ignore = menu.popup();
    return true;
}

// Turns the choice into a field number and its text. On row 2, "80%" gives the leading number 80
// and thus "W=80" for field::W.
void properties::ContextualMenu1_Action(const QString& item) {
    const std::optional<designer::ElementValues> values = designer::currentDesign().selectedValues();
    const bool barcode = values && values->type == ElementType::Barcode;
    int n = 0;
    QString text;
    switch (meni) {
        case 0:
            // The alignment has a different field number in a barcode than in a text, so the
            // selected type decides which one is written.
            n = barcode ? field::BarcodeAlign : field::TextAlign;
            text = QStringLiteral("Align=") + item;
            break;
        case 1:
            n = field::Type;
            text = QStringLiteral("Type=") + item;
            break;
        case 2:
            n = field::W;
            text = QStringLiteral("W=") + QString::number(platform::leadingInteger(item));
            break;
        case 3:
            n = field::Font;
            text = QStringLiteral("Font=") + item;
            break;
        case 4:
            n = field::Size;
            text = QStringLiteral("Size=") + QString::number(platform::leadingInteger(item));
            break;
        case 5:
            n = field::Style;
            // Plain is stored as an empty style, "Style=", while Bold becomes "Style=Bold".
            text = QStringLiteral("Style=") + (platform::sameText(item, u"Plain") ? QString() : item);
            break;
        case 6:
            n = field::Humans;
            text = platform::sameText(item, u"Show Text") ? QStringLiteral("Humans=1") : QStringLiteral("Humans=0");
            break;
        default:
            return;
    }
    // A refused change returns before the captions are touched, so the row goes on showing the old
    // value.
    if (!designer::currentDesign().setField(n, text).ok()) {
        QApplication::beep();
        return;
    }
    // Has to come before the caption is set: it refills the rows from the design, where a scale is
    // a bare number. Row 2 would read "80" instead of "80%" if the order were turned round.
    changed();
    // The row shows the choice as it was made (a scale with its per cent sign).
    need(u"rollovers", meni).setText(item);
}

// Return stores the text; other keys go on to the field. Return is taken even when the design
// refuses the text, so that it does not end up in the field as a line break.
bool properties::EditField1_KeyDown(const QString& key) {
    if (platform::keyCode(key) != platform::key::Return) return false;
    if (!designer::currentDesign().setField(field::Data, QStringLiteral("Data=") + need(u"EditField1").text()).ok()) {
        QApplication::beep();
    } else {
        changed();
    }
    return true;
}

void properties::addanitem(int kind) {
    // The numbers follow the icons' indexes and drawIcon(), so the three have to be changed
    // together. Any kind other than 0 and 1 makes a line.
    const ElementType type = kind == 0 ? ElementType::Barcode : kind == 1 ? ElementType::Text : ElementType::Line;
    if (!designer::currentDesign().insert(type).ok()) QApplication::beep();
    changed();
}

void properties::Canvas2_MouseUp(int index, int, int) { addanitem(index); }

void properties::Canvas2_Paint(int index, QPainter& g) {
    const QImage icon = reports::paletteIcon(index);
    if (icon.isNull()) {
        drawIcon(g, index);
    } else {
        g.drawImage(0, 0, icon);
    }
    // Drawn last, so that the grey frame lies over the icon, and without a brush, which would fill
    // over it. A one-pixel outline of 15 by 15 covers pixels 0 to 15, exactly the canvas's 16;
    // with 16 the right and bottom edges would be cut off.
    g.setPen(QColor(200, 200, 200));
    g.setBrush(Qt::NoBrush);
    g.drawRect(0, 0, 15, 15);
}

}  // namespace ambrel::ui
