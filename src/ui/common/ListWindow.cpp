/*
 * Shows a searchable table of records and hands the first cell of the chosen row to fields of the
 * main window. The fillers, "Show All" and the search field all end in start(), which stores one
 * Filling; showFirstPart, addRows and readRows then work from filling_, reading a part at a time
 * as the list asks for more and starting over on a sort. Where the pick goes depends on import,
 * datalist and the host's imposcre, so a caller sets these before it fills and shows the window.
 * Opening sets init::cancelled to 0 and cancelit sets it to 1.
 */
#include "ui/common/ListWindow.h"

#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/RowWindow.h"
#include "data/schema/ItemColumns.h"
#include "data/schema/Schema.h"
#include "data/search/LikePattern.h"
#include "data/search/ListReader.h"
#include "data/search/SubstringIndex.h"
#include "platform/Files.h"
#include "platform/Responder.h"
#include "platform/Text.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/WindowInstance.h"
#include "ui/common/BoxKind.h"
#include "ui/common/ListWindowHost.h"
#include "ui/common/ProgramLogo.h"
#include "ui/common/RecordListKinds.h"
#include "ui/common/RowPainter.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>

namespace ambrel::ui {

namespace {

using platform::ControlSpec;
using platform::Event;
using platform::on;
using platform::Rgb;

const platform::WindowSpec kListWindowSpec = {
    .name = "ListWindow",
    .width = 801,
    .height = 533,
    .frame = platform::FrameKind::MovableModal,
    .placement = platform::Placement::ParentWindow,
    .background = Rgb{255, 255, 255},
};

constexpr Rgb kFrameColour{255, 102, 0};

// Rows read at once: the first part fills the first screen many times over, and no part grows
// past the last one.
constexpr qint64 kFirstPart = 200;
// The list grows to 200, 400, 800 rows and so on, doubling with each part. After 25600 rows the
// limit takes hold and each further part adds 20000.
constexpr qint64 kLongestPart = 20000;

// Positions count from the window's corner even for controls with a parent: ListBox1 ends at 146 +
// 320 = 466, inside its frame's 113 + 364 = 477. A parent is listed before the controls that name
// it. Canvas1 (81 to 110) overlaps TextField1, which begins at 103.
std::vector<ControlSpec> listWindowControls() {
    return {
        {.kind = "RectBox",
         .name = "RoundRectangle11",
         .left = 11,
         .top = 113,
         .width = 770,
         .height = 364,
         .settings = {{"title", "Choose An Item Below"}, {"linesize", 3}, {"colour", kFrameColour}}},
        {.kind = platform::kinds::ListBox,
         .name = "ListBox1",
         .parent = {"RoundRectangle11"},
         .left = 27,
         .top = 146,
         .width = 739,
         .height = 320,
         .font = {.size = 12},
         .settings = {{"ColumnCount", 10},
                      {"ColumnWidths", "100,150,200,100,100,250"},
                      {"HasHeading", true},
                      {"SelectionType", 0},
                      {"Border", true},
                      {"ScrollBarVertical", true}},
         .events = {on<Event::DoubleClick>(&ListWindow::ListBox1_DoubleClick),
                    on<Event::CellBackgroundPaint>(&ListWindow::ListBox1_CellBackgroundPaint),
                    on<Event::Change>(&ListWindow::ListBox1_Change), on<Event::KeyDown>(&ListWindow::ListBox1_KeyDown),
                    on<Event::KeyUp>(&ListWindow::ListBox1_KeyUp)}},
        {.kind = platform::kinds::BevelButton,
         .name = "PushButton1",
         .left = 704,
         .top = 493,
         .width = 69,
         .height = 20,
         .text = "OK",
         .font = {.size = 12},
         .align = platform::Align::Center,
         .events = {on<Event::Action>(&ListWindow::PushButton1_Action),
                    on<Event::Open>(&ListWindow::PushButton1_Open)}},
        {.kind = platform::kinds::BevelButton,
         .name = "PushButton2",
         .left = 623,
         .top = 493,
         .width = 69,
         .height = 20,
         .text = "Cancel",
         .font = {.size = 12},
         .align = platform::Align::Center,
         .events = {on<Event::Action>(&ListWindow::PushButton2_Action)}},
        {.kind = "RectBox",
         .name = "RoundRectangle111",
         .left = 11,
         .top = 10,
         .width = 770,
         .height = 94,
         .settings = {{"title", "To Find A Record Type What You Require Below And Press Return"},
                      {"linesize", 3},
                      {"colour", kFrameColour}}},
        {.kind = platform::kinds::StaticText,
         .name = "StaticText1",
         .parent = {"RoundRectangle111"},
         .left = 384,
         .top = 39,
         .width = 376,
         .height = 50,
         .font = {.family = "Arial", .size = 10},
         .textColor = Rgb{0, 0, 0},
         .multiline = true},
        {.kind = kBoxKind,
         .name = "Box1",
         .parent = {"RoundRectangle111"},
         .left = 229,
         .top = 73,
         .width = 132,
         .height = 16,
         .text = "Show All",
         .settings = {{"BackColor", Rgb{109, 109, 109}},
                      {"ForeColor", Rgb{0, 0, 0}},
                      {"Line", 1},
                      {"LineSize", 0},
                      {"Rollover", 1},
                      {"Popup", 0}},
         .events = {on<Event::MouseDown>(&ListWindow::Box1_MouseDown), on<Event::MouseUp>(&ListWindow::Box1_MouseUp)}},
        {.kind = platform::kinds::Canvas,
         .name = "Canvas1",
         .parent = {"RoundRectangle111"},
         .left = 81,
         .top = 39,
         .width = 29,
         .height = 22,
         .events = {on<Event::Paint>(&ListWindow::Canvas1_Paint)}},
        {.kind = platform::kinds::EditField,
         .name = "TextField1",
         .parent = {"RoundRectangle111"},
         .left = 103,
         .top = 39,
         .width = 258,
         .height = 22,
         .font = {.family = "Arial"},
         .events = {on<Event::KeyDown>(&ListWindow::TextField1_KeyDown),
                    on<Event::KeyUp>(&ListWindow::TextField1_KeyUp)}},
    };
}

// Empty means that the keyboard decides. The value is shared by all callers and stays until it is
// set again, so a test has to put nullopt back.
std::optional<bool>& shiftOverride() {
    static std::optional<bool> held;
    return held;
}

// queryKeyboardModifiers asks for the keys as they are now; keyboardModifiers would give their
// state at the last event received, which may be older than the fill.
bool shiftHeld() {
    if (shiftOverride()) return *shiftOverride();
    return (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) != 0;
}

// Shared by the search field's KeyDown and KeyUp, so that both agree on which keys start a search.
bool isConfirm(int code) {
    return code == platform::key::Return || code == platform::key::Enter || code == platform::key::LineFeed;
}

// Null when no host is installed or the host has no window, so callers check the result or pass it
// through setHostText.
platform::EditField* hostField(QStringView name, int index = platform::kNoIndex) {
    const ListWindowHost* host = listWindowHost();
    platform::Window* main = host != nullptr ? host->window() : nullptr;
    if (main == nullptr) return nullptr;
    return index == platform::kNoIndex ? main->control<platform::EditField>(name)
                                       : main->control<platform::EditField>(name, index);
}

// A missing field is passed over, so that a pick still goes on to its other fields and closes the
// window.
void setHostText(platform::EditField* field, const QString& text) {
    if (field != nullptr) field->setText(text);
}

}  // namespace

ListWindow::ListWindow() : Window(kListWindowSpec) { addControls(listWindowControls()); }

ListWindow& ListWindow::instance() { return platform::instance<ListWindow>(); }

ListWindow* ListWindow::existingInstance() { return platform::existingInstance<ListWindow>(); }

void ListWindow::setShiftHeldForTests(std::optional<bool> held) { shiftOverride() = held; }

platform::ListBox& ListWindow::ListBox1() const { return *control<platform::ListBox>(u"ListBox1"); }

// The window is a shared instance: without the reset, a Cancel from an earlier showing would still
// be read as the answer to this one.
void ListWindow::onOpen() {
    init::cancelled = 0;
    control(u"StaticText1")->setText(QString());
}

// The kind comes from the filler that is called, not from datalist; fill looks at datalist only
// for a stored query.
void ListWindow::getlocationlist(const QString& statement, const QVariantList& values) {
    fill(u"ambrelloc", statement, values);
}
void ListWindow::getcustomerlist(const QString& statement, const QVariantList& values) {
    fill(u"ambreluser", statement, values);
}
void ListWindow::gettheitemlist(const QString& statement, const QVariantList& values) {
    fill(u"ambrelitem", statement, values);
}
void ListWindow::getloglist(const QString& statement, const QVariantList& values) {
    fill(u"ambrellog", statement, values);
}

// The key must be one that kindFor knows, since its result is dereferenced unchecked. Statements
// are compared by their exact text: one equal to the kind's own whole-table or search statement
// goes to fillOwn, which allows reading and sorting in parts, and any other is run as it stands.
void ListWindow::fill(QStringView key, const QString& statement, const QVariantList& values) {
    const recordlists::Kind& kind = *recordlists::kindFor(key);
    const ListWindowHost* host = listWindowHost();

    // An explicit statement wins over the stored query. With imposcre 2 and datalist
    // "ambrelitem~Q", an empty statement becomes Q; without a "~" the section is empty and the
    // whole table is listed.
    QString chosen = statement;
    if (chosen.isEmpty() && host != nullptr && host->imposcre() == 2) {
        chosen = datalist.section(u'~', 1, 1);  // the stored query, up to a second tilde
    }
    if (chosen.isEmpty() || chosen == recordlists::wholeTableStatement(kind)) return fillOwn(kind, {}, {});
    if (chosen == recordlists::searchStatement(kind)) return fillOwn(kind, recordlists::searchTest(kind), values);
    // The values belong to the statement that was passed in, so a stored query runs without them.
    start({.kind = &kind, .statement = chosen, .values = statement.isEmpty() ? QVariantList() : values});
}

// The condition goes both into the statement's text and, on its own, to the ListReader, so both
// ways of reading keep the same rows. It must come without the word "where", and its placeholders
// must match the values in number and order.
void ListWindow::fillOwn(const recordlists::Kind& kind, QString condition, QVariantList values,
                         QList<databaseutils::SubstringNarrowing::Part> inTurn) {
    QString statement = recordlists::wholeTableStatement(kind);
    if (!condition.isEmpty()) statement += QStringLiteral(" where ") + condition;
    start({.kind = &kind,
           .statement = statement,
           .values = values,
           .own = true,
           .condition = condition,
           .inTurn = std::move(inTurn)});
}

// Replacing the whole Filling also drops the sorts, the row to choose again and the count of rows
// read, so nothing of the previous list carries over.
void ListWindow::start(Filling filling) {
    filling_ = std::move(filling);
    // Shift is looked at once for each fill. The extra row then stays part of the filling, so a
    // later sort shows it again whether or not the key is still down.
    if (filling_.kind->key == u"ambreluser" && shiftHeld()) {
        filling_.extra = {QStringLiteral("0000"), QStringLiteral("Nobody"), QStringLiteral("Not Recommended")};
    }
    showFirstPart(true);
}

namespace {

// Null when the schema has no such table, which callers must rule out before they dereference it.
const databaseutils::SchemaTable* ownTable(const recordlists::Kind& kind) {
    return databaseutils::schemaTable(kind.table);
}

// Whether the back end reads the window's own statement of the kind from where the last part
// ended.
bool readsInParts(const recordlists::Kind& kind) {
    const databaseutils::SchemaTable* table = ownTable(kind);
    return table != nullptr && databaseutils::ListReader::reads(*table);
}

}  // namespace

// Runs for a new fill and for each sort. What describes the statement stays in filling_; only the
// reading position and the place of the extra row start afresh.
void ListWindow::showFirstPart(bool chooseFirst) {
    platform::ListBox& list = ListBox1();
    list.deleteAllRows();
    filling_.read = 0;
    filling_.extraPlaced = false;
    // The reader keeps its own position and is built for one sort order, so it has to be made anew
    // here even when only the order has changed.
    if (filling_.own && readsInParts(*filling_.kind)) {
        filling_.reader = databaseutils::ListReader(*ownTable(*filling_.kind), filling_.condition, filling_.values,
                                                    filling_.order, filling_.inTurn);
    }
    // Unsorted, the extra row simply comes first. Once there is a sort, it is left to
    // placeExtraRow, which finds its place among the rows as they are read.
    if (!filling_.extra.isEmpty() && filling_.order.empty()) {
        list.addRow(filling_.extra);
        filling_.extraPlaced = true;
    }
    // A refused read gives false as well, so no further parts are asked for after an error has
    // been told.
    const bool more = addRows(kFirstPart, true);
    if (chooseFirst && list.rowCount() > 0) list.setListIndex(0);
    // Each later part as long as the list so far: a long list read to its end takes a few reads.
    if (more) list.setMoreRows([this] { return addRows(std::clamp(filling_.read, kFirstPart, kLongestPart), false); });
    // A statement of the window's own is sorted by the back end, where it can, a part at a time
    // like the rows themselves; a stored query, which may order its rows itself, is read whole and
    // sorted by the list.
    const databaseutils::SchemaTable* table = ownTable(*filling_.kind);
    if (filling_.own && table != nullptr &&
        (readsInParts(*filling_.kind) || !databaseutils::ListReader::sortOrder(*table, {}).isEmpty())) {
        list.setSortedElsewhere([this](int column, bool ascending) { sortRows(column, ascending); });
    }
}

// Rows already read are dropped and reading starts again from the first part, because the first
// rows of the new order may not have been read yet.
void ListWindow::sortRows(int column, bool ascending) {
    const platform::ListBox& list = ListBox1();
    // The chosen row is remembered by its cell texts, as its index means nothing in the new order.
    // With no row chosen the list stays empty and addRows looks for nothing.
    filling_.chosen.clear();
    if (const int row = list.listIndex(); row >= 0) {
        for (int cell = 0; cell < list.columnCount(); ++cell) filling_.chosen << list.cell(row, cell);
    }
    // The list's sort is stable: rows equal in this column keep the order of the sorts before it.
    std::erase_if(filling_.order, [&](const recordlists::SortKey& key) { return key.cell == column; });
    // The newest sort leads and each column appears once. Sorting by column 2, then by 1, gives
    // the order 1, 2; sorting by 2 again removes its old key and gives 2, 1.
    filling_.order.insert(filling_.order.begin(), {.cell = column, .ascending = ascending});
    showFirstPart(false);
}

namespace {

// value() gives an empty string past the end, so missing cells equal empty ones: {"7", "A"}
// matches {"7", "A", ""}. This is needed because sortRows stores a text for every column of the
// list, while a row read may have fewer cells.
bool sameCells(const QStringList& a, const QStringList& b) {
    for (qsizetype cell = 0; cell < std::max(a.size(), b.size()); ++cell) {
        if (a.value(cell) != b.value(cell)) return false;
    }
    return true;
}

}  // namespace

// When every row of a part sorts before the extra row, its place may lie in a later part, so it
// waits. With "0000" sorted downwards by the first cell, "0009" to "0001" all go before it, and it
// is added only once `last` says that no rows follow.
void ListWindow::placeExtraRow(QList<QStringList>& cells, bool last) {
    if (filling_.extra.isEmpty() || filling_.extraPlaced) return;
    // It was the first row before the sorts: it goes before every row that does not sort before it.
    for (qsizetype at = 0; at < cells.size(); ++at) {
        if (!recordlists::sortsBefore(cells.at(at), filling_.extra, filling_.order)) {
            cells.insert(at, filling_.extra);
            filling_.extraPlaced = true;
            return;
        }
    }
    if (last) {
        cells.append(filling_.extra);
        filling_.extraPlaced = true;
    }
}

// Reads in one of three ways: through the reader, which remembers where it ended; through a window
// of the statement that skips filling_.read rows; or, failing that, through the whole statement.
// Errors are told here, so the caller only has to stop.
std::optional<QList<QStringList>> ListWindow::readRows(platform::Database& db, qint64 count, bool& whole) {
    const recordlists::Kind& kind = *filling_.kind;
    whole = false;
    if (filling_.own && readsInParts(kind)) {
        platform::Result<QList<QStringList>> part = filling_.reader.next(db, count);
        if (!part) {
            platform::tell(part.status());
            return std::nullopt;
        }
        return std::move(*part);
    }
    // A sort order needs the kind's table in the schema, as ownTable is dereferenced here
    // unchecked; showFirstPart hands sorting to sortRows only where it found that table.
    std::optional<databaseutils::Rows> part =
        filling_.order.empty()
            ? databaseutils::windowselect(db, filling_.statement, filling_.values, filling_.read, count)
            : databaseutils::sortedwindowselect(db, filling_.statement, filling_.values,
                                                databaseutils::ListReader::sortOrder(*ownTable(kind), filling_.order),
                                                filling_.read, count);
    // Where the back end cannot read part of the rows (or not of this statement), every row is read
    // once, as the statement gives them. A sort of the window's own statement is the back end's to
    // do: one it refuses is told like any other refused query.
    whole = !part || (!*part && filling_.order.empty());
    // When `whole` is set, the partial result is not used and the statement runs again in full.
    // Otherwise the partial result is taken over, including a refused sort, which the next check
    // tells.
    databaseutils::Rows rows =
        whole ? databaseutils::datasqlselect(db, filling_.statement, filling_.values) : std::move(*part);
    // A refused query is told with the back end's words: the list is not merely empty.
    if (!rows) {
        platform::tell(rows.status());
        return std::nullopt;
    }
    // An earlier part may have been read as a window before this one fell back to the full
    // statement. With 200 rows already listed, the first 200 are stepped over here, or they would
    // appear twice.
    if (whole) {
        for (qint64 skipped = 0; skipped < filling_.read && !rows->eof(); ++skipped) rows->moveNext();
    }
    QList<QStringList> cells;
    if (!rows->eof()) {
        // The positions are worked out once for the result and used for each row. An empty result
        // does not get this far.
        const databaseutils::CellPositions positions = databaseutils::cellPositions(*kind.cells, *rows);
        // A full read ignores `count`, because addRows will report that nothing is left after it.
        for (; !rows->eof() && (whole || cells.size() < count); rows->moveNext())
            cells.append(databaseutils::cellTexts(*kind.cells, positions, *rows));
    }
    rows->close();
    return cells;
}

// Opens the database for this part alone and closes it before the list is touched, so no
// connection stays open while the operator scrolls.
bool ListWindow::addRows(qint64 count, bool firstPart) {
    const recordlists::Kind& kind = *filling_.kind;
    platform::ListBox& list = ListBox1();
    databaseutils::OpenDatabase db(*kind.database);
    if (!db) {
        platform::tell(db.status());
        return false;
    }
    bool whole = false;
    const std::optional<QList<QStringList>> read = readRows(*db, count, whole);
    db.close();
    if (!read) return false;
    QList<QStringList> cells = *read;
    // The headings are set with the first part, and only when it has rows; the captions come from
    // the host's window, or from a null window without a host.
    if (firstPart && !cells.isEmpty()) {
        const ListWindowHost* host = listWindowHost();
        list.setHeadings(kind.headings(host != nullptr ? host->window() : nullptr));
    }
    // Counted before the extra row goes in, since filling_.read is the offset of the next part:
    // 200 rows read plus the extra row make 201 in the list, yet the next part must skip 200.
    const qsizetype readRows = cells.size();
    // A full part is taken to have more after it. A table of exactly 200 rows therefore costs one
    // further read, which finds none and ends the list.
    const bool more = !whole && readRows >= count;
    filling_.read += readRows;
    placeExtraRow(cells, !more);
    // The cells are numbered from 0 within the part, so the rows already listed have to be added
    // to get a row's index.
    const int first = list.rowCount();
    list.addRows(cells);
    // The search runs after the extra row is placed, so that row can be found again too. The first
    // match ends it, and clearing `chosen` keeps an equal row in a later part from being selected
    // as well.
    if (!filling_.chosen.isEmpty()) {
        for (qsizetype at = 0; at < cells.size(); ++at) {
            if (!sameCells(cells.at(at), filling_.chosen)) continue;
            list.setSelected(first + static_cast<int>(at), true);
            filling_.chosen.clear();
            break;
        }
    }
    return more;
}

// Leaves multi-item entry as well when that was waiting for a location, as no location will come
// from this window.
void ListWindow::cancelit() {
    if (ListWindowHost* host = listWindowHost(); host != nullptr && host->gloc() == u"mode") {
        platform::responder().message(QStringLiteral("Exiting Multi Item Entry Mode"));
        host->setGloc(QString());
    }
    init::cancelled = 1;
    close();
}

void ListWindow::saveMissingList() {
    const QString path = platform::responder().saveFile(
        {.suggestedName = QStringLiteral("MissingItems.txt"), .filter = QStringLiteral("Text files (*.txt)")});
    // An empty path means that no file was chosen; nothing is written and no message is shown.
    if (path.isEmpty()) return;
    QString lines;
    const platform::ListBox& list = ListBox1();
    // A row whose first cell is "12" and third cell is "Lamp" becomes the line "12 Lamp".
    for (int row = 0; row < list.rowCount(); ++row) lines += list.cell(row, 0) + u' ' + list.cell(row, 2) + u'\n';
    // The operator chose the file: one that cannot be written is reported, not passed over.
    if (const platform::Status written = platform::writeTextFile(path, lines); !written) {
        platform::responder().message(QStringLiteral("Cannot write ") + QFileInfo(path).fileName() +
                                      QStringLiteral(": ") + written.reason());
    }
}

// Without a chosen row the window stays open after the message. Without a host the pick is written
// nowhere, but the window still closes.
void ListWindow::returnit() {
    if (import == 1) saveMissingList();
    platform::ListBox& list = ListBox1();
    const int row = list.listIndex();
    if (row < 0) {
        platform::responder().message(QStringLiteral("You haven't chosen an option"));
        return;
    }
    const QString id = list.cell(row, 0);
    if (ListWindowHost* host = listWindowHost()) {
        const int destination = host->imposcre();
        if (destination == 1) {
            // The whole of datalist is compared, so a list with a "~" part matches neither name
            // and writes to neither box.
            if (platform::sameText(datalist, u"ambreluser")) {
                setHostText(hostField(u"userid"), id);
            } else if (platform::sameText(datalist, u"ambrelitem")) {
                setHostText(hostField(u"itemid"), id);
            }
        } else if (destination == 2) {
            // Destination 2 takes the ID of any kind of list, since the host itself names the
            // field.
            setHostText(host->impofield(), id);
        } else if (import != 1) {
            // This branch moves the item on screen. The fields must be filled before
            // dbchangelocation, which takes the item from itemid and the location from userid:
            // picking "L5" puts "L5" into the location field and userid, and the text of Itemfield
            // 0 into itemid. Import mode is kept out, as its rows are a report and not a pick.
            host->markUpdated();
            platform::EditField* location = hostField(u"Itemfield", databaseutils::kItemLocation.position);
            setHostText(location, id);
            // Replaces "mode" with the location now in the field, which ends the wait for one.
            if (host->gloc() == u"mode" && location != nullptr) host->setGloc(location->text());
            setHostText(hostField(u"userid"), id);
            const platform::EditField* item = hostField(u"Itemfield", 0);
            setHostText(hostField(u"itemid"), item != nullptr ? item->text() : QString());
            host->dbchangelocation();
        }
    }
    close();
}

// In import mode a double click does nothing, as returnit would ask for a file to save; that is
// left to the OK button.
void ListWindow::ListBox1_DoubleClick() {
    if (import != 1) returnit();
}

// The row may lie past the last one. It is still painted, but the bounds check keeps selected()
// from being asked about a row that does not exist.
bool ListWindow::ListBox1_CellBackgroundPaint(QPainter& g, int row, int) {
    const platform::ListBox& list = ListBox1();
    if (list.rowCount() == 0) return false;
    init::drawcellline(g, row, row < list.rowCount() && list.selected(row));
    return true;
}

void ListWindow::ListBox1_Change() {
    const platform::ListBox& list = ListBox1();
    const int row = list.listIndex();
    if (row < 0) return;  // the text stays as it was
    QStringList lines;
    for (int column = 0; column < 4; ++column) lines << list.cell(row, column);
    control(u"StaticText1")->setText(lines.join(u'\r'));
}

// The keys are acted on in ListBox1_KeyUp, which moves the choice itself; a move on the key press
// as well would make each arrow key count twice.
bool ListWindow::ListBox1_KeyDown(const QString&) { return true; }

void ListWindow::ListBox1_KeyUp(const QString& key) {
    platform::ListBox& list = ListBox1();
    const int code = platform::keyCode(key);
    const int row = list.listIndex();
    if (code == platform::key::Return || code == platform::key::Enter) {
        if (import != 1) returnit();
    } else if (code == platform::key::Tab) {
        control(u"TextField1")->setFocus();
    } else if (code == platform::key::Up) {
        if (row > 0) list.setListIndex(row - 1);
    } else if (code == platform::key::Down) {
        // The last row read so far is not the last row while more are to come.
        if (row >= list.rowCount() - 1) list.fetchMore();
        // rowCount is asked again because fetchMore may have added rows. On row 199 of 200, Down
        // fetches 200 more and goes to row 200; when none come, the choice stays. With no row
        // chosen, -1 leads to row 0.
        if (row < list.rowCount() - 1) list.setListIndex(row + 1);
    }
}

void ListWindow::PushButton1_Action() { returnit(); }

void ListWindow::PushButton1_Open() { control(u"StaticText1")->setText(QString()); }

void ListWindow::PushButton2_Action() { cancelit(); }

bool ListWindow::Box1_MouseDown(int, int) { return true; }

// The empty statement drops the search and lists the whole table: a datalist that is itself a
// kind's key has no stored query for fill to find. The text in the search field is left as it is.
void ListWindow::Box1_MouseUp(int, int) {
    // A list opened with a stored query is not a kind of its own: "Show All" leaves it.
    if (const recordlists::Kind* kind = recordlists::kindFor(datalist)) fill(kind->key, {}, {});
}

// For the canvas's 29 pixels the rectangle is 58 wide, so its right-hand corners fall outside and
// are cut off.
void ListWindow::Canvas1_Paint(QPainter& g) {
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(240, 240, 240));
    // Twice the canvas wide, so that only its rounded left end shows.
    g.drawRoundedRect(QRectF(0, 0, 2 * g.window().width(), g.window().height()), 7.5, 7.5);
    g.drawImage(QPoint(4, 5), magnifierPicture());
}

// True for the keys that TextField1_KeyUp acts on; other keys get false, so that typing still
// reaches the field.
bool ListWindow::TextField1_KeyDown(const QString& key) {
    const int code = platform::keyCode(key);
    return isConfirm(code) || code == platform::key::Tab;
}

void ListWindow::TextField1_KeyUp(const QString& key) {
    const int code = platform::keyCode(key);
    if (code == platform::key::Tab) {
        ListBox1().setFocus();
        return;
    }
    if (!isConfirm(code)) return;
    const recordlists::Kind* kind = recordlists::kindFor(datalist);
    if (kind == nullptr) return;
    const QString text = control(u"TextField1")->text();
    const QString pattern = databaseutils::containingPattern(text);
    QVariantList values;
    // Each searched column has its own placeholder in the search test, so the same pattern is
    // bound once for each.
    for (qsizetype column = 0; column < kind->searched.size(); ++column) values << pattern;
    // Where the table's substring index holds every searched column, only the rows it proposes are
    // tested: the scan's rows all the same, in the scan's order, without reading every row. Where it
    // proposes so many that testing the rows in order fills a part sooner, the list reads them so.
    const std::optional<databaseutils::SubstringNarrowing> narrowing =
        databaseutils::substringNarrowing(*kind->database, kind->table, kind->searched, text);
    // The plain search is always possible and is the way out when there is no narrowing, when a
    // scan finds the first rows sooner, or when the table cannot be read in parts.
    if (!narrowing || narrowing->firstRowsByScan || !readsInParts(*kind)) {
        fill(kind->key, recordlists::searchStatement(*kind), values);
        return;
    }
    // The narrowing's own values come before the patterns, in the order of the placeholders in the
    // condition it builds around the test; swapping them would bind patterns to the wrong places.
    const QString test = recordlists::searchTest(*kind);
    fillOwn(*kind, narrowing->around(test), narrowing->values + values,
            narrowing->parts.isEmpty() ? QList<databaseutils::SubstringNarrowing::Part>()
                                       : narrowing->partsAround(test, values));
}

}  // namespace ambrel::ui
