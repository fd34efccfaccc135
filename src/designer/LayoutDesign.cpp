/*
 * Turns presses, drags and palette changes into edits of single lines in a layout held by
 * reference. A drawing reports frames, press() hit-tests them and records a selection with its
 * starting frame, outline() previews the drag from that record, and finish() turns it into new
 * field values. Frames and the selection name elements by line index, so each edit drops the
 * frames and then renews or clears the selection; after that nothing can be hit until a drawing
 * reports frames again. The functions at the end load and copy layout files and share one design
 * bound to savetemplate.
 */
#include "designer/LayoutDesign.h"

#include "labels/Coordinates.h"
#include "labels/LayoutLine.h"
#include "platform/AtomicWriter.h"
#include "platform/Files.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace ambrel::designer {

namespace {

using parselabels::Band;
using parselabels::Block;
using parselabels::Element;
using parselabels::Layout;
using platform::Status;

constexpr int kCornerReach = 7;  // pixels around the bottom-right corner that start a resize

const Block& blockOf(const Layout& layout, Band band) {
    switch (band) {
        case Band::Header:
            return layout.header();
        case Band::Footer:
            return layout.footer();
        case Band::Body:
            break;
    }
    return layout.body();
}

// The element of the block whose line within the block is `number`; the elements stand in the
// order of their numbers.
const Element* elementNumbered(const Block& block, int number) {
    const std::vector<Element>& elements = block.elements();
    // The search lands on the first number not below the one asked for, so the match has to be
    // confirmed: with elements 1 and 3, asking for 2 lands on 3 and gives null.
    const auto found = std::lower_bound(elements.begin(), elements.end(), number,
                                        [](const Element& element, int n) { return element.number < n; });
    return found != elements.end() && found->number == number ? &*found : nullptr;
}

// The band is written only on a hit, so a caller's default survives a miss. The pointer refers
// into the layout's own blocks and is for use before the next edit.
const Element* elementOnLine(const Layout& layout, int line, Band* band = nullptr) {
    for (const Band each : {Band::Header, Band::Body, Band::Footer}) {
        for (const Element& element : blockOf(layout, each).elements()) {
            if (element.line != line) continue;
            if (band != nullptr) *band = each;
            return &element;
        }
    }
    return nullptr;
}

// A layout may place an element anywhere and give it any size: sums of positions, sizes and moves
// are worked out in 64 bits and held to the farthest coordinate a drawing reaches, so that none
// wraps round.
int shifted(qint64 from, qint64 by) { return parselabels::heldCoordinate(from + by); }

// The start is widened before it is negated, since the lowest int has no positive counterpart in
// 32 bits.
QPoint travelled(QPoint from, QPoint to) {
    return QPoint(shifted(to.x(), -qint64(from.x())), shifted(to.y(), -qint64(from.y())));
}

// Taking the lesser and greater end covers negative extents: from 100 with extent -30 holds 70 to
// 100, both ends included.
bool contains(qint64 from, qint64 extent, qint64 point) {
    return std::min(from, from + extent) <= point && point <= std::max(from, from + extent);
}

qint64 distance(qint64 a, qint64 b) { return a > b ? a - b : b - a; }

// The line with the fields given in place of those there; fields the line lacks are added empty.
QString withFields(const QString& line, std::initializer_list<std::pair<int, QString>> replaced) {
    // Splitting keeps empty fields, so joining gives back every field that is not replaced exactly
    // as it was. Fields count from 1: putting "Z" into field 4 of "a|b" gives "a|b||Z".
    QStringList fields = line.split(u'|');
    for (const auto& [n, text] : replaced) {
        while (fields.size() < n) fields.append(QString());
        fields[n - 1] = text;
    }
    return fields.join(u'|');
}

}  // namespace

// Only a reference is kept, so the layout must outlive the design.
LayoutDesign::LayoutDesign(Layout& layout) : layout_(layout) { restart(); }

// Also needed whenever the layout is replaced as a whole, because the frames, the selection and
// the inserted line are indices into the old one.
void LayoutDesign::restart() {
    saved_ = layout_.bytes();
    frames_.clear();
    selection_.reset();
    inserted_.reset();
}

// Whole contents are compared rather than a flag kept, so an edit that is set back by hand counts
// as no change.
bool LayoutDesign::changed() const { return layout_.bytes() != saved_; }

Status LayoutDesign::save(const QString& path) {
    // The same bytes are written and then remembered. When writing fails, saved_ stays as it was
    // and changed() still answers against the last good file.
    const QByteArray bytes = layout_.bytes();
    if (Status written = platform::AtomicWriter::writeFile(path, bytes); !written) return written;
    saved_ = bytes;
    return Status::success();
}

void LayoutDesign::clearFrames() { frames_.clear(); }

void LayoutDesign::frameDrawn(Band band, int number, int x, int y, int width, int height) {
    const Element* element = elementNumbered(blockOf(layout_, band), number);
    // The first frame reported for a line in a drawing is kept and later ones for that line are
    // dropped.
    if (element == nullptr || !selectable(element->line) || frameOf(element->line)) return;
    using parselabels::heldCoordinate;
    frames_.push_back({.line = element->line,
                       .band = band,
                       .x = heldCoordinate(x),
                       .y = heldCoordinate(y),
                       .width = heldCoordinate(width),
                       .height = heldCoordinate(height)});
}

std::optional<Frame> LayoutDesign::frameOf(int line) const {
    for (const Frame& frame : frames_) {
        if (frame.line == line) return frame;
    }
    return std::nullopt;
}

bool LayoutDesign::selectable(int line) const {
    // The range is tested before the line is fetched; selectedLine() gives -1 when nothing is
    // selected.
    if (line < 0 || line >= layout_.lineCount()) return false;
    const QString& text = layout_.line(line);
    if (!elementType(text)) return false;
    // An element of a block that is the whole line (not the tail of a line that a block's cut
    // began inside).
    const Element* element = elementOnLine(layout_, line);
    return element != nullptr && element->text == text;
}

Gesture LayoutDesign::press(QPoint point) {
    selection_.reset();
    inserted_.reset();
    // Frames arrive in drawing order, but overlaps are settled by line order, so a sorted copy is
    // searched and frames_ keeps its own order.
    std::vector<Frame> ordered = frames_;
    std::stable_sort(ordered.begin(), ordered.end(), [](const Frame& a, const Frame& b) { return a.line < b.line; });
    for (const Frame& frame : ordered) {
        Gesture gesture = Gesture::None;
        // The corner is tested before the box because its zone reaches inside the frame. With a
        // frame at 10,10 of 100 by 20 the corner is 110,30: a press at 105,25 resizes, one at
        // 102,25 is 8 pixels off and moves, and one at 117,37 resizes from outside the frame.
        if (distance(point.x(), qint64(frame.x) + frame.width) <= kCornerReach &&
            distance(point.y(), qint64(frame.y) + frame.height) <= kCornerReach) {
            gesture = Gesture::Resize;
        } else if (contains(frame.x, frame.width, point.x()) && contains(frame.y, frame.height, point.y())) {
            gesture = Gesture::Move;
        }
        if (gesture == Gesture::None) continue;
        selection_ = Selection{.line = frame.line, .gesture = gesture, .press = point, .frame = frame};
        return gesture;
    }
    return Gesture::None;
}

bool LayoutDesign::select(int line, Gesture gesture) {
    // Cleared before the test, so a refused line leaves nothing selected. Unlike press(), this
    // leaves lastInserted() alone.
    selection_.reset();
    if (!selectable(line)) return false;
    Frame frame{.line = line};
    if (const std::optional<Frame> drawn = frameOf(line)) {
        frame = *drawn;
    } else {
        // Right after an edit there are no frames: the position and size stay zero, and the band
        // is looked up in the layout so that inHeader() still answers.
        elementOnLine(layout_, line, &frame.band);
    }
    // Travel is measured from this point, so it has to be the corner that the gesture drags: the
    // bottom-right one for a resize, the frame's origin for a move.
    const QPoint corner = gesture == Gesture::Resize
                              ? QPoint(shifted(frame.x, frame.width), shifted(frame.y, frame.height))
                              : QPoint(frame.x, frame.y);
    selection_ = Selection{.line = line, .gesture = gesture, .press = corner, .frame = frame};
    return true;
}

void LayoutDesign::clearSelection() { selection_.reset(); }

bool LayoutDesign::inHeader() const { return selection_ && selection_->frame.band == Band::Header; }

std::optional<ElementValues> LayoutDesign::selectedValues() const {
    if (!selection_) return std::nullopt;
    const QString& text = layout_.line(selection_->line);
    const parselabels::LayoutLine line(text);
    // Reading the type without a test relies on selectable() having passed when the selection was
    // made, and on setField() refusing field 1, which names the type.
    ElementValues values{.type = *elementType(text), .data = line.value(field::Data)};
    // The same position means different things by type, so the type is settled first: field 8 is a
    // text's Size but a barcode's Width.
    if (values.type == ElementType::Barcode) {
        values.symbology = line.value(field::Type);
        values.size = platform::wholeNumber(line.number(field::W));
        values.align = line.value(field::BarcodeAlign);
        values.humans = line.value(field::Humans);
    } else {
        values.font = line.value(field::Font);
        values.size = platform::wholeNumber(line.number(field::Size));
        values.style = line.value(field::Style);
        values.align = line.value(field::TextAlign);
    }
    return values;
}

std::optional<Frame> LayoutDesign::outline(QPoint pointer) const {
    if (!selection_ || selection_->gesture == Gesture::None) return std::nullopt;
    // Each outline starts from the frame recorded at the press, not from the outline before, so
    // moves do not add up: pressed at 50, a pointer at 60 and then at 55 ends 5 pixels away.
    const QPoint travel = travelled(selection_->press, pointer);
    Frame frame = selection_->frame;
    if (selection_->gesture == Gesture::Move) {
        frame.x = shifted(frame.x, travel.x());
        frame.y = shifted(frame.y, travel.y());
    } else {
        frame.width = shifted(frame.width, travel.x());
        frame.height = shifted(frame.height, travel.y());
    }
    return frame;
}

// Called before a line is rewritten, so that finish() and setField() can use selection_ without
// testing it again.
Status LayoutDesign::writable() const {
    if (!selection_) return Status::failure(QStringLiteral("No element is selected"));
    if (parselabels::LayoutLine(layout_.line(selection_->line)).count() > kMostFields) {
        return Status::failure(QStringLiteral("This element's line has more fields than an element has"));
    }
    return Status::success();
}

void LayoutDesign::edited() { frames_.clear(); }

Status LayoutDesign::finish(QPoint pointer) {
    if (Status can = writable(); !can) return can;
    const QPoint travel = travelled(selection_->press, pointer);
    // Returning before any rewrite keeps a plain click from rounding the lengths to the pixel grid
    // and so marking the layout as changed.
    if (travel.isNull() || selection_->gesture == Gesture::None) return Status::success();
    const QString& text = layout_.line(selection_->line);
    // Both fields of a gesture go through the pixel grid, even the one that did not travel. With
    // X=10 and Y=10 dragged 10 pixels to the right, 10 mm is 28 whole pixels, so X becomes 38
    // pixels, or 13.4056 mm, and Y becomes 9.87778 mm.
    const parselabels::LayoutLine line(text);
    // Lengths stay on the canvas's pixel grid, as the operator placed them.
    auto moved = [&line](int n, int by) { return numberText(millimetres(shifted(pixels(line.number(n)), by))); };
    QString rewritten;
    if (selection_->gesture == Gesture::Move) {
        rewritten = withFields(text, {{field::X, QStringLiteral("X=") + moved(field::X, travel.x())},
                                      {field::Y, QStringLiteral("Y=") + moved(field::Y, travel.y())}});
    } else if (elementType(text) == ElementType::Barcode) {
        // The barcode's W is its scale: a resize changes its box and its bars' height.
        rewritten = withFields(text, {{field::H, QStringLiteral("H=") + moved(field::H, travel.y())},
                                      {field::Width, QStringLiteral("Width=") + moved(field::Width, travel.x())}});
    } else {
        rewritten = withFields(text, {{field::W, QStringLiteral("W=") + moved(field::W, travel.x())},
                                      {field::H, QStringLiteral("H=") + moved(field::H, travel.y())}});
    }
    const int selected = selection_->line;
    layout_.replaceLine(selected, rewritten);
    edited();
    // The element stays selected where it now stands; the next drawing places its frame.
    select(selected);
    return Status::success();
}

Status LayoutDesign::setField(int n, const QString& text) {
    if (Status can = writable(); !can) return can;
    // Field 1 names the element's type and field 12 is the empty end of a barcode line; neither is
    // open to change, so the line stays selectable.
    if (n < field::X || n > kMostFields - 1) return Status::failure(QStringLiteral("An element has no such field"));
    if (!fitsField(text))
        return Status::failure(QStringLiteral("A layout cannot hold \"|\" or a line break in a field"));
    const int selected = selection_->line;
    const Gesture gesture = selection_->gesture;
    layout_.replaceLine(selected, withFields(layout_.line(selected), {{n, text}}));
    edited();
    // The gesture is passed on because select() would otherwise turn a resize into a move.
    select(selected, gesture);
    return Status::success();
}

// The position is worked out in three steps: the first footer line, else the end, then never
// before index 1. With a label line, a title line and an empty last line, the element goes in at
// index 2, ahead of the empty one.
Status LayoutDesign::insert(ElementType type) {
    const int count = layout_.lineCount();
    int at = count;
    for (int i = 0; i < count; ++i) {
        if (platform::startsWithText(layout_.line(i), u"<Footer")) {
            at = i;
            break;
        }
    }
    // At the end, before the empty last line of a file that ends with a line end, so that it keeps
    // ending with one.
    if (at == count && count > 1 && layout_.line(count - 1).isEmpty()) at = count - 1;
    // Line 1 is the label line.
    at = std::max(at, std::min(1, count));
    layout_.insertLine(at, newElementLine(type));
    edited();
    // Lines from the new one onwards have moved down by one, so an older selection could name a
    // different element.
    selection_.reset();
    inserted_ = at;
    return Status::success();
}

// Does not ask writable(): a line with too many fields cannot be written into, but it can still be
// removed whole.
Status LayoutDesign::removeSelected() {
    if (!selection_) return Status::failure(QStringLiteral("No element is selected"));
    layout_.removeLine(selection_->line);
    edited();
    selection_.reset();
    inserted_.reset();
    return Status::success();
}

// Built on the first call and kept until the program ends, with its reference tied to
// savetemplate; loading therefore assigns into that object instead of making a new design.
LayoutDesign& currentDesign() {
    static LayoutDesign design(parselabels::savetemplate);
    return design;
}

Status loadDesign(const QString& path) {
    // The file is loaded into a separate result first, so savetemplate is touched only once
    // reading has succeeded.
    platform::Result<Layout> loaded = Layout::load(path);
    if (!loaded) return loaded.status();
    parselabels::savetemplate = std::move(loaded).value();
    currentDesign().restart();
    return Status::success();
}

Status copyLayout(const QString& from, const QString& to) {
    const QFileInfo source(from);
    const QFileInfo target(to);
    // Canonical paths see through links and "..". The target must be known to exist first: a
    // missing file has no canonical path, and two missing files would compare as the same one.
    if (target.exists() && source.canonicalFilePath() == target.canonicalFilePath()) return Status::success();
    const platform::Result<QByteArray> bytes = platform::readBinaryFile(from);
    if (!bytes) return bytes.status();
    return platform::AtomicWriter::writeFile(to, *bytes);
}

}  // namespace ambrel::designer
