/*
 * Shows rows of cells in a QTreeWidget whose top-level items are the rows. The view subclass
 * handles resizing and dragging rows, the delegate draws cells through the window's paint handlers
 * and decides where an editor may open, and ListBox keeps column types, widths, sorting and a
 * source of further rows. Scrolling near the end, or sorting here, pulls rows from that source.
 * Writes to cells by the program run with quiet_ set, so that itemChanged raises CellAction for
 * the operator's edits alone.
 */
#include "platform/widgets/ListBox.h"

#include "platform/PaintUnderWay.h"
#include "platform/widgets/WidgetHelpers.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <algorithm>
#include <utility>

namespace ambrel::platform {

namespace {

class ListView : public QTreeWidget {
public:
    explicit ListView(QWidget* parent) : QTreeWidget(parent) {}
    ListBox* list = nullptr;
    bool dragReorder = false;

protected:
    void resizeEvent(QResizeEvent* event) override {
        QTreeWidget::resizeEvent(event);
        if (list != nullptr) list->layoutColumns();
    }

    // A row dragged up or down goes to the place of the row it is let go over, or to the end below
    // the last row. The list is not a drag source for other controls, so Qt's drag and drop, which
    // runs a nested event loop, is not needed.
    void mousePressEvent(QMouseEvent* event) override {
        // Qt goes first, so that the press still selects the row; a press below the last row finds
        // no item and starts no drag.
        QTreeWidget::mousePressEvent(event);
        dragged_ = dragReorder && event->button() == Qt::LeftButton ? itemAt(event->position().toPoint()) : nullptr;
        moved_ = false;
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        // While a row is dragged the moves are kept from Qt, which would otherwise carry the
        // selection along with the pointer. One pixel counts as a move, but letting go over the
        // same row changes nothing, as moveRow() ignores equal places.
        if (dragged_ != nullptr && (event->buttons() & Qt::LeftButton) != 0) {
            moved_ = true;
            return;
        }
        QTreeWidget::mouseMoveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        QTreeWidgetItem* dragged = std::exchange(dragged_, nullptr);
        if (dragged != nullptr && moved_ && list != nullptr) {
            QTreeWidgetItem* over = itemAt(event->position().toPoint());
            const int to = over != nullptr ? indexOfTopLevelItem(over) : topLevelItemCount() - 1;
            list->moveRow(indexOfTopLevelItem(dragged), to);
        }
        QTreeWidget::mouseReleaseEvent(event);
    }

private:
    QTreeWidgetItem* dragged_ = nullptr;
    bool moved_ = false;
};

// Paints cells by the window's hooks where it has them, in cell coordinates.
class CellDelegate : public QStyledItemDelegate {
public:
    CellDelegate(ListBox* list) : QStyledItemDelegate(list), list_(list) {}
    int rowHeight = 0;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (rowHeight > 0) size.setHeight(rowHeight);
        return size;
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        // Qt's editable flag holds for a whole row, so this test is what keeps the other columns
        // closed: with column 1 Editable, a double-click in column 0 gets no editor.
        if (list_->columnType(index.column()) != ListBox::Editable) return nullptr;
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const bool paintsBackground = list_->handles(Event::CellBackgroundPaint);
        const bool paintsText = list_->handles(Event::CellTextPaint);
        if (!paintsBackground && !paintsText) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QWidget* view = item.widget;
        QStyle* style = view != nullptr ? view->style() : QApplication::style();
        QColor textColour;
        if (paintsBackground && hook(Event::CellBackgroundPaint, *painter, item.rect, index, QPoint(), &textColour)) {
            item.backgroundBrush = Qt::NoBrush;
            // Without this the style would paint its selection colour over the handler's
            // background.
            item.state &= ~QStyle::State_Selected;
            // The pen that the painting left is the colour of the cell's text.
            item.palette.setColor(QPalette::Text, textColour);
            item.palette.setColor(QPalette::HighlightedText, textColour);
        }
        if (paintsText) {
            const QRect textArea = style->subElementRect(QStyle::SE_ItemViewItemText, &item, view);
            const QFontMetrics metrics(item.font);
            // In cell coordinates, 2 pixels in from the style's text area and centred by the font:
            // height 20, ascent 12 and descent 4 give (20 + 12 - 4) / 2 = 14, so the letters span
            // 2 to 18.
            const QPoint baseline(textArea.left() - item.rect.left() + 2,
                                  (item.rect.height() + metrics.ascent() - metrics.descent()) / 2);
            // A handler that leaves the text to the list may still have set its colour.
            QColor textPen;
            if (hook(Event::CellTextPaint, *painter, item.rect, index, baseline, &textPen, true)) {
                item.text.clear();
            } else if (textPen.isValid()) {
                item.palette.setColor(QPalette::Text, textPen);
                item.palette.setColor(QPalette::HighlightedText, textPen);
            }
        }
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, view);
    }

private:
    // `pen` receives the colour of the painter's pen afterwards; with `changedPen` only when the
    // handler changed it.
    bool hook(Event event, QPainter& painter, const QRect& cell, const QModelIndex& index, QPoint at,
              QColor* pen = nullptr, bool changedPen = false) const {
        const PaintUnderWay painting;
        painter.save();
        // Maps the cell's corner to 0, 0: for a cell of 80 by 20 at 100, 40 the handler's 0, 0
        // lands on 100, 40. The clip is given in the mapped coordinates, so it has to follow the
        // window.
        painter.setViewport(cell);
        painter.setWindow(0, 0, cell.width(), cell.height());
        painter.setClipRect(0, 0, cell.width(), cell.height());
        const QColor before = painter.pen().color();
        EventArgs args{.x = at.x(), .y = at.y(), .row = index.row(), .column = index.column(), .painter = &painter};
        const bool done = list_->raise(event, args);
        // Read before restore() brings the old pen back. With `changedPen` an untouched pen leaves
        // the caller's colour invalid, which paint() takes as no colour chosen.
        if (pen != nullptr && (!changedPen || painter.pen().color() != before)) *pen = painter.pen().color();
        painter.restore();
        return done;
    }

    ListBox* list_;
};

CellDelegate* delegateOf(const QTreeWidget* view) { return static_cast<CellDelegate*>(view->itemDelegate()); }

}  // namespace

ListBox::ListBox(QWidget* parent) : Control(new ListView(parent)) {
    auto* list = static_cast<ListView*>(widget());
    list->list = this;
    list->setRootIsDecorated(false);
    list->setIndentation(0);
    // Qt measures one row and takes its height for the rest, which fits the single rowHeight and
    // spares long lists.
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setHeaderHidden(true);
    list->setItemDelegate(new CellDelegate(this));
    list->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::SelectedClicked);
    list->header()->setStretchLastSection(false);
    list->header()->setSectionsClickable(true);
    list->header()->setSectionsMovable(false);
    list->header()->setSectionResizeMode(QHeaderView::Fixed);
    watch(list->viewport());
    // The tree starts with one column that Qt has numbered, and setColumnCount() clears the
    // headings of added columns alone.
    list->headerItem()->setText(0, {});
    setColumnCount(1);
    connect(list, &QTreeWidget::itemSelectionChanged, this, [this] { raise(Event::Change); });
    connect(list, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* changed, int column) {
        if (quiet_) return;
        EventArgs args{.row = view()->indexOfTopLevelItem(changed), .column = column};
        raise(Event::CellAction, args);
    });
    connect(list->header(), &QHeaderView::sectionClicked, this, &ListBox::headerPressed);
    connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this, &ListBox::scrolled);
    // The range changes without any scrolling when rows come or go or the list is resized, and the
    // end may then be near.
    connect(list->verticalScrollBar(), &QScrollBar::rangeChanged, this, &ListBox::scrolled);
}

QTreeWidget* ListBox::view() const { return static_cast<QTreeWidget*>(widget()); }

// Null for a row outside the list; the methods that read or write a cell test for this instead of
// checking ranges.
QTreeWidgetItem* ListBox::item(int row) const { return view()->topLevelItem(row); }

int ListBox::columnCount() const { return view()->columnCount(); }

void ListBox::setColumnCount(int count) {
    const int before = view()->columnCount();
    view()->setColumnCount(std::max(1, count));
    // Qt numbers the headings of new columns; a list shows none that it was not given.
    for (int column = before; column < view()->columnCount(); ++column) view()->headerItem()->setText(column, {});
    // Keeps one type per column, as setColumnType() indexes by it; columns that stay keep theirs
    // and new ones start Normal.
    types_.resize(static_cast<std::size_t>(view()->columnCount()), Normal);
    layoutColumns();
}

void ListBox::setColumnWidths(const QString& widths) {
    widths_ = widths;
    layoutColumns();
}

// Fixed and percentage widths are taken first and what is left is split evenly. With 300 pixels,
// "100,25%,*" and four columns, the first two get 100 and 75, and the third and the unnamed fourth
// get (300 - 175) / 2 = 62.
void ListBox::layoutColumns() {
    QTreeWidget* list = view();
    const int columns = list->columnCount();
    int available = list->width() - 2 * list->frameWidth();
    if (list->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        available -= list->verticalScrollBar()->sizeHint().width();
    available = std::max(0, available);
    const QStringList given = widths_.split(u',');
    // -1 marks a column that shares the rest: one with no entry, an empty one, "*" or a number
    // that does not parse.
    std::vector<int> widths(static_cast<std::size_t>(columns), -1);
    int used = 0;
    int sharing = 0;
    for (int column = 0; column < columns; ++column) {
        const QString width = column < given.size() ? given.at(column).trimmed() : QString();
        int& pixels = widths[static_cast<std::size_t>(column)];
        bool ok = false;
        if (width.endsWith(u'%')) {
            const double percent = width.chopped(1).toDouble(&ok);
            // Adding 0.5 rounds to the nearest pixel: 33% of 205 is 67.65 and gives 68.
            if (ok) pixels = static_cast<int>(available * percent / 100.0 + 0.5);
        } else if (!width.isEmpty() && width != u"*") {
            const int fixed = width.toInt(&ok);
            // A negative width becomes 0, so that it is not mistaken for the -1 mark.
            if (ok) pixels = std::max(0, fixed);
        }
        if (pixels >= 0) {
            used += pixels;
        } else {
            ++sharing;
        }
    }
    const int share = sharing > 0 ? std::max(0, (available - used) / sharing) : 0;
    for (int column = 0; column < columns; ++column) {
        const int pixels = widths[static_cast<std::size_t>(column)];
        list->header()->resizeSection(column, pixels >= 0 ? pixels : share);
    }
}

int ListBox::columnWidth(int column) const { return view()->header()->sectionSize(column); }

bool ListBox::hasHeading() const { return !view()->isHeaderHidden(); }

void ListBox::setHasHeading(bool shown) { view()->setHeaderHidden(!shown); }

QString ListBox::heading(int column) const { return view()->headerItem()->text(column); }

void ListBox::setHeading(int column, const QString& text) {
    if (column >= columnCount()) setColumnCount(column + 1);
    view()->headerItem()->setText(column, text);
}

void ListBox::setHeadings(const QStringList& headings) {
    for (int column = 0; column < headings.size(); ++column) setHeading(column, headings.at(column));
}

ListBox::ColumnType ListBox::columnType(int column) const {
    return column >= 0 && column < static_cast<int>(types_.size()) ? types_[static_cast<std::size_t>(column)] : Normal;
}

void ListBox::setColumnType(int column, ColumnType type) {
    if (column >= columnCount()) setColumnCount(column + 1);
    types_[static_cast<std::size_t>(column)] = type;
    quiet_ = true;
    for (int row = 0; row < rowCount(); ++row) prepare(item(row));
    quiet_ = false;
}

// Sets one row's flags from the column types; Qt keeps them per row, so one Editable column makes
// the whole row editable and createEditor() narrows it. Must run for each new row and again when a
// type changes.
void ListBox::prepare(QTreeWidgetItem* row) const {
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    for (int column = 0; column < static_cast<int>(types_.size()); ++column) {
        const ColumnType type = types_[static_cast<std::size_t>(column)];
        if (type == Editable) flags |= Qt::ItemIsEditable;
        if (type == CheckBox) {
            flags |= Qt::ItemIsUserCheckable;
            // A cell shows a box once it has a check state; one that has a state already keeps its
            // tick.
            if (!row->data(column, Qt::CheckStateRole).isValid()) row->setCheckState(column, Qt::Unchecked);
        }
    }
    row->setFlags(flags);
}

void ListBox::setDefaultRowHeight(int height) {
    delegateOf(view())->rowHeight = height;
    view()->doItemsLayout();
}

int ListBox::rowCount() const { return view()->topLevelItemCount(); }

void ListBox::addRow(const QStringList& cells) { insertRow(rowCount(), cells); }

void ListBox::insertRow(int row, const QStringList& cells) {
    auto* added = new QTreeWidgetItem(cells);
    quiet_ = true;
    prepare(added);
    // Out-of-range places go to the nearer end: with 5 rows, -1 becomes 0 and 99 becomes 5. The
    // tree owns the item from here on.
    view()->insertTopLevelItem(std::clamp(row, 0, rowCount()), added);
    quiet_ = false;
}

void ListBox::addRows(const QList<QStringList>& rows) {
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    quiet_ = true;
    for (const QStringList& cells : rows) {
        auto* added = new QTreeWidgetItem(cells);
        prepare(added);
        items.append(added);
    }
    view()->addTopLevelItems(items);
    quiet_ = false;
}

// `to` is the row's final index, counted after it was taken out: moving row 0 to 2 turns A B C D
// into B C A D.
void ListBox::moveRow(int from, int to) {
    if (from < 0 || from >= rowCount() || to < 0 || to >= rowCount() || from == to) return;
    changing([&] {
        QTreeWidgetItem* moved = view()->takeTopLevelItem(from);
        view()->insertTopLevelItem(to, moved);
        view()->setCurrentItem(moved, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    });
}

void ListBox::removeRow(int row) {
    // The tree gives up the item it hands back, so it is deleted here; a row outside the list
    // gives null, which delete accepts.
    changing([&] { delete view()->takeTopLevelItem(row); });
}

void ListBox::deleteAllRows() {
    // The source of further rows and the outside sorter belong to the rows that go, so they have
    // to be set again after this or after setText(). A fetch still queued then finds no source and
    // does nothing.
    more_ = nullptr;
    sorter_ = nullptr;
    changing([&] { view()->clear(); });
}

void ListBox::setMoreRows(std::function<bool()> more) {
    more_ = std::move(more);
    // A list that already shows its end may get no further signal from the bar, so the check is
    // made at once.
    scrolled();
}

bool ListBox::fetchMore() {
    if (!more_ || fetching_) return false;
    const int before = rowCount();
    fetching_ = true;
    // Whatever the fetch does, the list can fetch again afterwards.
    struct Done {
        bool& fetching;
        ~Done() { fetching = false; }
    } done{fetching_};
    // False from the source means it has no more, so it is forgotten.
    if (!more_()) more_ = nullptr;
    return rowCount() > before;
}

// Runs until the source is forgotten. The test of fetching_ also ends it within a fetch, where
// fetchMore() returns at once and the loop would spin.
void ListBox::fetchAll() {
    while (more_ && !fetching_) fetchMore();
}

void ListBox::scrolled() {
    if (!more_ || fetching_) return;
    // Within a screen of the last row: the next part comes once the present event is done, so that
    // no row is added while the view is still scrolling.
    const QScrollBar* bar = view()->verticalScrollBar();
    // With a maximum of 90 and a page of 10, fetching starts at 80. A list that fits has a maximum
    // of 0 and passes at once.
    if (bar->value() < bar->maximum() - bar->pageStep()) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!more_) return;
            // The rows added last laid out, so that the bar's range counts them.
            view()->doItemsLayout();
            const QScrollBar* now = view()->verticalScrollBar();
            // Several calls can be queued by one scroll; a part that an earlier one added may have
            // moved the end away.
            if (now->value() >= now->maximum() - now->pageStep()) fetchMore();
        },
        Qt::QueuedConnection);
}

QString ListBox::cell(int row, int column) const {
    const QTreeWidgetItem* found = item(row);
    return found != nullptr ? found->text(column) : QString();
}

void ListBox::setCell(int row, int column, const QString& text) {
    if (QTreeWidgetItem* found = item(row)) {
        if (column >= columnCount()) setColumnCount(column + 1);
        quiet_ = true;
        found->setText(column, text);
        quiet_ = false;
    }
}

bool ListBox::cellCheck(int row, int column) const {
    const QTreeWidgetItem* found = item(row);
    return found != nullptr && found->checkState(column) == Qt::Checked;
}

void ListBox::setCellCheck(int row, int column, bool ticked) {
    if (QTreeWidgetItem* found = item(row)) {
        quiet_ = true;
        found->setCheckState(column, ticked ? Qt::Checked : Qt::Unchecked);
        quiet_ = false;
    }
}

QVariant ListBox::rowTag(int row) const {
    const QTreeWidgetItem* found = item(row);
    return found != nullptr ? found->data(0, Qt::UserRole) : QVariant();
}

void ListBox::setRowTag(int row, const QVariant& tag) {
    if (QTreeWidgetItem* found = item(row)) {
        quiet_ = true;
        // Held in column 0 under a role that is not displayed, so the tag travels with its row
        // when rows are sorted or moved.
        found->setData(0, Qt::UserRole, tag);
        quiet_ = false;
    }
}

void ListBox::editCell(int row, int column) {
    // Columns that are not Editable open nothing, since createEditor() gives them null.
    if (QTreeWidgetItem* found = item(row)) view()->editItem(found, column);
}

// The topmost selected row, as Qt does not promise them in order: rows 7 and 3 give 3. -1 when
// none is selected.
int ListBox::listIndex() const {
    const QModelIndexList rows = view()->selectionModel()->selectedRows();
    int first = -1;
    for (const QModelIndex& index : rows) {
        if (first < 0 || index.row() < first) first = index.row();
    }
    return first;
}

void ListBox::setListIndex(int row) {
    changing([&] {
        QTreeWidgetItem* found = item(row);
        if (found == nullptr) {
            view()->clearSelection();
            return;
        }
        view()->setCurrentItem(found, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        view()->scrollToItem(found);
    });
}

bool ListBox::selected(int row) const {
    const QTreeWidgetItem* found = item(row);
    return found != nullptr && found->isSelected();
}

void ListBox::setSelected(int row, bool chosen) {
    changing([&] {
        if (QTreeWidgetItem* found = item(row)) found->setSelected(chosen);
    });
}

int ListBox::selectedCount() const { return static_cast<int>(view()->selectionModel()->selectedRows().size()); }

void ListBox::setMultipleSelection(bool multiple) {
    view()->setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void ListBox::setSortedColumn(int column) {
    // Just notes the column; the rows keep their order until sort() runs. A negative column hides
    // the arrow and makes sort() do nothing.
    sortedColumn_ = column;
    ascending_ = true;
    view()->header()->setSortIndicatorShown(column >= 0);
}

void ListBox::setSortedElsewhere(std::function<void(int, bool)> sorter) { sorter_ = std::move(sorter); }

void ListBox::sort() {
    if (sortedColumn_ < 0 || sortedColumn_ >= columnCount()) return;
    const Qt::SortOrder order = ascending_ ? Qt::AscendingOrder : Qt::DescendingOrder;
    view()->header()->setSortIndicator(sortedColumn_, order);
    if (sorter_) {
        // The sorter gives the rows anew, which forgets it: the call runs on a copy.
        const std::function<void(int, bool)> sorter = sorter_;
        sorter(sortedColumn_, ascending_);
        return;
    }
    // Sorting orders the rows that are there; parts fetched later would land below the sorted
    // ones.
    fetchAll();
    // Cells compare as text, so ascending order puts "10" before "9".
    view()->sortItems(sortedColumn_, order);
}

void ListBox::headerPressed(int column) {
    EventArgs args{.column = column};
    if (raise(Event::HeaderPressed, args)) return;
    // A first press on another column sorts it ascending, and further presses turn the order
    // round.
    if (column == sortedColumn_) {
        ascending_ = !ascending_;
    } else {
        sortedColumn_ = column;
        ascending_ = true;
    }
    view()->header()->setSortIndicatorShown(true);
    sort();
}

QString ListBox::text() const {
    const int row = listIndex();
    return row >= 0 ? cell(row, 0) : QString();
}

void ListBox::setText(const QString& rows) {
    deleteAllRows();
    // One line per row, cells parted by tabs; two tabs in a row leave an empty cell between them.
    for (const QString& line : displayLines(rows).split(u'\n')) addRow(line.split(u'\t'));
}

// Keys are grouped by the type of their value, so a known key with a value of another type is
// refused with false, as is an unknown one.
bool ListBox::applySetting(std::string_view key, const SettingValue& value) {
    if (const int* number = asInt(value)) {
        if (key == "ColumnCount") {
            setColumnCount(*number);
        } else if (key == "SelectionType") {
            setMultipleSelection(*number == 1);
        } else if (key == "DefaultRowHeight") {
            setDefaultRowHeight(*number);
        } else if (key == "SortedColumn") {
            setSortedColumn(*number);
        } else if (key == "GridLinesHorizontal" || key == "GridLinesVertical") {
            // The classic grid look; the rows stay apart by their own spacing.
        } else {
            return false;
        }
        return true;
    }
    if (const std::string_view* text = asText(value)) {
        if (key == "ColumnWidths") {
            setColumnWidths(toQString(*text));
        } else if (key == "Headings") {
            // The constructor hides the heading row, so giving headings also shows it.
            setHasHeading(true);
            setHeadings(toQString(*text).split(u'\t'));
        } else {
            return false;
        }
        return true;
    }
    if (const bool* on = asBool(value)) {
        if (key == "HasHeading") {
            setHasHeading(*on);
        } else if (key == "ColumnsResizable") {
            view()->header()->setSectionResizeMode(*on ? QHeaderView::Interactive : QHeaderView::Fixed);
        } else if (key == "ScrollBarVertical") {
            view()->setVerticalScrollBarPolicy(*on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        } else if (key == "ScrollBarHorizontal") {
            view()->setHorizontalScrollBarPolicy(*on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        } else if (key == "Border") {
            view()->setFrameShape(*on ? QFrame::StyledPanel : QFrame::NoFrame);
            // The frame's width is taken off the room for the columns.
            layoutColumns();
        } else if (key == "EnableDragReorder") {
            static_cast<ListView*>(view())->dragReorder = *on;
        } else if (key != "Hierarchical" && key != "EnableDrag" && key != "RequiresSelection") {
            return false;
        }
        return true;
    }
    return false;
}

int ListBox::scrollPosition() const { return view()->verticalScrollBar()->value(); }

void ListBox::setScrollPosition(int row) {
    QTreeWidget* tree = view();
    // Row by row, so that the bar's value is the first row shown, laid out even while hidden.
    tree->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    tree->doItemsLayout();
    QScrollBar* bar = tree->verticalScrollBar();
    // setValue() keeps to the bar's range, which may lag behind while the list is hidden: with 50
    // rows it is widened to 0 to 49.
    if (bar->maximum() < row) bar->setRange(0, std::max(0, rowCount() - 1));
    bar->setValue(row);
}

}  // namespace ambrel::platform
