#pragma once

#include "designer/ElementLines.h"
#include "labels/Layout.h"
#include "labels/Parselabels.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QPoint>
#include <QString>

#include <optional>
#include <vector>

namespace ambrel::designer {

// What a press on the canvas starts on the element under it.
enum class Gesture { None, Move, Resize };

// An element's frame on the canvas, in pixels, as the renderer drew it; a width or height may be
// negative (an element resized past its corner).
struct Frame {
    int line = 0;  // the layout line, from 0
    parselabels::Band band = parselabels::Band::Body;
    int x = 0, y = 0, width = 0, height = 0;
};

// The selected element's values, as the palette shows them.
struct ElementValues {
    ElementType type = ElementType::Text;
    QString data;
    QString align;
    QString font;       // text
    QString style;      // text
    QString symbology;  // barcode
    QString humans;     // barcode: "1" shows the readable text
    int size = 0;       // text: the size in points; barcode: the scale in per cent
};

// The layout being edited in the designer: the layout itself (edited in place), the element
// selected on the canvas and the gesture under way, and the edits that the canvas, the menus and
// the palette make: moves and resizes, one field at a time, new elements and removals. Only text
// and barcode element lines (first field "<Text" or "<Barcode") of the layout's blocks are ever
// selected, and every edit rewrites the selected line alone: every other line of the file keeps
// its bytes and its line end. Nothing reaches the file until save().
//
// The canvas tells the design where the renderer drew each element (frameDrawn, during a drawing
// of the layout), and the hit test works on those frames, so that the operator selects what the
// canvas shows, wherever the margins, the scroll bar, the header or the footer place it.
class LayoutDesign {
public:
    explicit LayoutDesign(parselabels::Layout& layout);

    parselabels::Layout& layout() { return layout_; }
    const parselabels::Layout& layout() const { return layout_; }

    // The layout as it stands becomes the one on file: nothing selected, nothing changed.
    void restart();
    // The layout differs from the one on file.
    bool changed() const;
    // Writes the layout to the file (atomically); it is then the one on file.
    platform::Status save(const QString& path);

    // A drawing of the layout begins: the frames of the one before are gone.
    void clearFrames();
    // The renderer drew the element of the band's element line `number` (from 1) in this frame,
    // kept with each value held to the farthest coordinate a drawing reaches. Lines that the
    // designer does not select are passed over.
    void frameDrawn(parselabels::Band band, int number, int x, int y, int width, int height);
    const std::vector<Frame>& frames() const { return frames_; }
    std::optional<Frame> frameOf(int line) const;

    // The hit test of a press at the point: the first element in line order whose resize corner
    // (within 7 pixels of its bottom-right corner, both ways) or frame (edges included) holds the
    // point becomes the selection, with the gesture it starts; anything else selects nothing.
    Gesture press(QPoint point);
    // Selects the element on the line, as a press at its frame's corner does; false (and nothing
    // selected) for a line the designer does not select.
    bool select(int line, Gesture gesture = Gesture::Move);
    void clearSelection();
    bool hasSelection() const { return selection_.has_value(); }
    int selectedLine() const { return selection_ ? selection_->line : -1; }
    Gesture gesture() const { return selection_ ? selection_->gesture : Gesture::None; }
    // The selection lies in the page header.
    bool inHeader() const;
    std::optional<ElementValues> selectedValues() const;

    // The frame that a drag with the pointer here would give the selection; nothing without one.
    std::optional<Frame> outline(QPoint pointer) const;
    // The drag ends with the pointer here: the selected element's line gets its new position (X, Y)
    // or size (a text's W and H, a barcode's Width and H), in millimetres on the canvas's pixel
    // grid. A pointer back where it was pressed changes nothing. Positions and sizes that a move
    // would take past the farthest coordinate a drawing reaches stop there.
    platform::Status finish(QPoint pointer);
    // Field n (from 2 to 11) of the selected element's line becomes the text (key, "=" and value).
    platform::Status setField(int n, const QString& text);
    // A new element goes before the first line that begins "<Footer", or at the end when there is
    // none (before the empty last line of a file that ends with a line end, which it keeps), never
    // before line 2. The selection is cleared.
    platform::Status insert(ElementType type);
    // The line of the element added last, until the next press selects afresh.
    std::optional<int> lastInserted() const { return inserted_; }
    // The selected element's line goes.
    platform::Status removeSelected();

private:
    struct Selection {
        int line = 0;
        Gesture gesture = Gesture::None;
        QPoint press;
        Frame frame;
    };

    bool selectable(int line) const;
    platform::Status writable() const;
    void edited();

    parselabels::Layout& layout_;
    QByteArray saved_;
    std::vector<Frame> frames_;
    std::optional<Selection> selection_;
    std::optional<int> inserted_;
};

// The design of the layout that the reports page edits (parselabels::savetemplate).
LayoutDesign& currentDesign();
// Loads the layout file into savetemplate for editing and starts its design afresh; the reason
// when the file cannot be read (savetemplate then keeps what it held).
platform::Status loadDesign(const QString& path);

// Copies the layout file whole over the file at `to`, atomically (the old file stays whole until
// the copy is complete); nothing when both paths name the same file.
platform::Status copyLayout(const QString& from, const QString& to);

}  // namespace ambrel::designer
