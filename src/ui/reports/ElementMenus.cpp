#include "designer/LayoutDesign.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "platform/widgets/ContextualMenu.h"
#include "ui/main/MainHandlers.h"
#include "ui/main/MainWindow.h"
#include "ui/reports/ReportsPage.h"
#include "ui/reports/properties.h"

#include <QApplication>
#include <QFontDatabase>

#include <functional>
#include <span>

// The designer's element menus: a control-click on a text element opens ContextualMenu1, on a
// barcode ContextualMenu2; their rows write one field of the element or open one of the value
// menus (ContextualMenu3 barcode type, 4 text size, 5 font, 6 text style, 7 barcode scale).
namespace ambrel::ui::reports {

namespace {

using designer::ElementType;
using platform::EventArgs;
namespace field = designer::field;

struct Row {
    QStringView text;
    int field = 0;        // the field written; 0 opens a menu or does what `action` says
    QStringView written;  // the field's text
    QStringView menu;     // the value menu it opens
};

// Both element menus share their alignment rows: the field of the alignment is the line's own.
constexpr Row kTextRows[] = {
    {u"Align Left", field::TextAlign, u"Align=Left"},
    {u"Align Centre", field::TextAlign, u"Align=Centre"},
    {u"Align Right", field::TextAlign, u"Align=Right"},
    {u"Set Text Font", 0, {}, u"ContextualMenu5"},
    {u"Set Text Size", 0, {}, u"ContextualMenu4"},
    {u"Set Text Style", 0, {}, u"ContextualMenu6"},
    // The 4 mm box of a line of text.
    {u"Reset Box Height", field::H, u"H=4"},
};
constexpr Row kBarcodeRows[] = {
    {u"Align Left", field::BarcodeAlign, u"Align=Left"},   {u"Align Centre", field::BarcodeAlign, u"Align=Centre"},
    {u"Align Right", field::BarcodeAlign, u"Align=Right"}, {u"Set Barcode Type", 0, {}, u"ContextualMenu3"},
    {u"Set Barcode Scale", 0, {}, u"ContextualMenu7"},
};

const QString kSetFieldData = QStringLiteral("Set Field Data");
const QString kDelete = QStringLiteral("Delete");

platform::ContextualMenu* menu(MainWindow& window, QStringView name) {
    return window.control<platform::ContextualMenu>(name);
}

void fill(MainWindow& window, QStringView name, const QStringList& rows) {
    if (platform::ContextualMenu* found = menu(window, name)) {
        found->deleteAllRows();
        for (const QString& row : rows) found->addRow(row);
    }
}

// Writes one field of the selected element and shows it; a field that cannot take it beeps.
void write(MainWindow& window, int n, const QString& text) {
    if (!designer::currentDesign().setField(n, text).ok()) QApplication::beep();
    loadproperties(window);
    repaintCanvas(window);
}

void elementAction(MainWindow& window, std::span<const Row> rows, const QString& chosen) {
    if (platform::sameText(chosen, kSetFieldData)) {
        // The element's data is edited in the palette's data box.
        properties::instance().editData();
        return;
    }
    if (platform::sameText(chosen, kDelete)) {
        if (!designer::currentDesign().removeSelected().ok()) QApplication::beep();
        loadproperties(window);
        repaintCanvas(window);
        return;
    }
    for (const Row& row : rows) {
        if (!platform::sameText(chosen, row.text)) continue;
        if (row.field != 0) return write(window, row.field, row.written.toString());
        // The value menu writes and repaints when a row is chosen; dismissed, nothing changes.
        if (platform::ContextualMenu* values = menu(window, row.menu)) std::ignore = values->popup();
        return;
    }
    repaintCanvas(window);
}

QStringList rowsOf(std::span<const Row> rows, int separatorAfter) {
    QStringList texts;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        texts << rows[i].text.toString();
        if (int(i) + 1 == separatorAfter) texts << QStringLiteral("-");
    }
    return texts << QStringLiteral("-") << kSetFieldData << QStringLiteral("-") << kDelete;
}

void onOpen(std::string_view name, std::function<QStringList()> rows) {
    MainHandlers::set(name, [rows = std::move(rows), name](MainWindow& window, EventArgs&) {
        fill(window, QString::fromLatin1(name.substr(0, name.find('_'))), rows());
        return false;
    });
}

void onAction(std::string_view name, std::function<void(MainWindow&, const QString&)> action) {
    MainHandlers::set(name, [action = std::move(action)](MainWindow& window, EventArgs& args) {
        action(window, args.text);
        return false;
    });
}

}  // namespace

void openElementMenu(MainWindow& window) {
    const std::optional<designer::ElementValues> values = designer::currentDesign().selectedValues();
    if (!values) return;
    const QStringView name = values->type == ElementType::Barcode ? u"ContextualMenu2" : u"ContextualMenu1";
    if (platform::ContextualMenu* found = menu(window, name)) std::ignore = found->popup();
}

void registerElementMenus() {
    onOpen("ContextualMenu1_Open", [] { return rowsOf(kTextRows, 3); });
    onOpen("ContextualMenu2_Open", [] { return rowsOf(kBarcodeRows, 3); });
    onOpen("ContextualMenu3_Open", [] {
        return QStringList{QStringLiteral("Code 128"), QStringLiteral("Code 39"), QStringLiteral("EAN 13")};
    });
    onOpen("ContextualMenu4_Open", [] {
        return QStringList{QStringLiteral("8"),  QStringLiteral("9"),  QStringLiteral("10"), QStringLiteral("12"),
                           QStringLiteral("14"), QStringLiteral("18"), QStringLiteral("24"), QStringLiteral("36")};
    });
    // The fonts installed when the window opens.
    onOpen("ContextualMenu5_Open", [] { return QFontDatabase::families(); });
    onOpen("ContextualMenu6_Open", [] {
        return QStringList{QStringLiteral("Plain"), QStringLiteral("Bold"), QStringLiteral("Italic")};
    });
    onOpen("ContextualMenu7_Open", [] {
        return QStringList{QStringLiteral("60%"),  QStringLiteral("80%"),  QStringLiteral("100%"),
                           QStringLiteral("120%"), QStringLiteral("150%"), QStringLiteral("200%")};
    });

    onAction("ContextualMenu1_Action",
             [](MainWindow& window, const QString& chosen) { elementAction(window, kTextRows, chosen); });
    onAction("ContextualMenu2_Action",
             [](MainWindow& window, const QString& chosen) { elementAction(window, kBarcodeRows, chosen); });
    onAction("ContextualMenu3_Action", [](MainWindow& window, const QString& chosen) {
        write(window, field::Type, QStringLiteral("Type=") + chosen);
    });
    onAction("ContextualMenu4_Action", [](MainWindow& window, const QString& chosen) {
        write(window, field::Size, QStringLiteral("Size=") + chosen);
    });
    onAction("ContextualMenu5_Action", [](MainWindow& window, const QString& chosen) {
        write(window, field::Font, QStringLiteral("Font=") + chosen);
    });
    onAction("ContextualMenu6_Action", [](MainWindow& window, const QString& chosen) {
        // Plain is no style at all.
        write(window, field::Style,
              QStringLiteral("Style=") + (platform::sameText(chosen, u"Plain") ? QString() : chosen));
    });
    onAction("ContextualMenu7_Action", [](MainWindow& window, const QString& chosen) {
        // "150%" is written as the number 150.
        write(window, field::W, QStringLiteral("W=") + QString::number(platform::leadingInteger(chosen)));
    });
}

}  // namespace ambrel::ui::reports
