#pragma once

#include "labels/LabelDefinition.h"
#include "labels/LayoutLine.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace ambrel::parselabels {

// How a line of a layout file ends: layouts written elsewhere end their lines with LF or CR LF,
// the program's own with CR; the last line may have no end.
enum class LineEnd : quint8 { None, Cr, Lf, CrLf };

// The element kinds, by the first two characters of their lines.
enum class ElementKind { Query, Indicator, Line, Rectangle, Picture, Text, Barcode };

// One element line of a block, cut into its fields.
struct Element {
    ElementKind kind = ElementKind::Text;
    int line = 0;    // the layout line it stands on, from 0
    int number = 0;  // its line within its block, from 1: the number the designer's frames compare
    QString text;
    LayoutLine fields{QString()};
};

// The lines of one block of a layout (page header, label body or page footer) that the renderer
// draws, read once for every label of a job.
class Block {
public:
    Block() = default;
    // Lines separated by CR, each after one leading LF is dropped; empty lines are passed over.
    // The block's first line stands on layout line firstLine.
    static Block read(const QString& text, int firstLine = 0);

    const QString& text() const { return text_; }
    bool isEmpty() const { return text_.isEmpty(); }
    const std::vector<Element>& elements() const { return elements_; }

private:
    friend class Layout;
    QString text_;
    qsizetype offset_ = 0;  // where the block's text starts in the layout's text
    std::vector<Element> elements_;
};

// The header directives, lines 3 on, one after another.
enum class DirectiveKind { Relationship, Colwidths, Repeat, Calculations, Count, Total };

struct Directive {
    DirectiveKind kind = DirectiveKind::Relationship;
    int line = 0;  // from 0
    QString text;
};

// A layout file as a value: its lines with their ends, the label definition line, the header
// directives, the three blocks with their elements, and every other line kept as it stands. It is
// written back byte for byte as it was read, in its own encoding (UTF-8, with or without a
// byte-order mark, or a one-byte set) and with its own line ends, so that editing one line leaves
// every other byte of the file alone.
//
// The blocks are cut from the text thus: the header from the text's tenth
// character (past "<Label|T=") through the first "</Header>" and the character after it, the body
// after that, the footer from the first "<Footer" of the body on (its "<" left in the body).
// Without "</Header>" there is no header block, and the body is what follows the definition line,
// the title and the directives.
class Layout {
public:
    Layout();
    // The bytes of a layout file: valid UTF-8 is read as such, anything else as Latin-1; a line
    // ends with CR, LF or CR LF.
    static Layout read(const QByteArray& bytes);
    // The file at the path; a folder or a file that cannot be read gives the reason.
    static platform::Result<Layout> load(const QString& path);
    // A layout held as text (the designer's), written back as UTF-8.
    static Layout fromText(const QString& text);

    QByteArray bytes() const;
    // The lines joined by CR: the text the engine reads.
    const QString& text() const { return text_; }
    // Nothing but blanks: nothing to print.
    bool isBlank() const;

    int lineCount() const { return int(lines_.size()); }
    const QString& line(int index) const { return lines_.at(std::size_t(index)).text; }

    const LabelDefinition& definition() const { return definition_; }
    const std::vector<Directive>& directives() const { return directives_; }
    const Block& header() const { return header_; }
    const Block& body() const { return body_; }
    const Block& footer() const { return footer_; }
    double footerHeight() const { return footerHeight_; }  // mm: "<Footer=25=>" gives 25

    // Edits: what the lines mean is read again after each. A line holds no line end.
    void replaceLine(int index, const QString& text);
    // Inserted before the line at the index (at the end when it is the line count), ended as
    // the layout's first line is.
    void insertLine(int index, const QString& text);
    // Field n (from 1, the kind word first) of the line, key and value, in place of the one there;
    // fields the line lacks are added empty.
    void replaceField(int index, int field, const QString& text);
    // The line goes with its end; the last line's end passes to the line before it, so that the
    // file keeps its trailing state. A layout keeps at least one line.
    void removeLine(int index);

private:
    enum class Encoding { Utf8, Latin1 };
    struct Line {
        QString text;
        LineEnd end = LineEnd::None;
    };

    static Layout split(const QString& text);
    void interpret();
    bool replaceElementLine(int index, const QString& text);

    Encoding encoding_ = Encoding::Utf8;
    bool byteOrderMark_ = false;
    std::vector<Line> lines_;

    QString text_;
    LabelDefinition definition_;
    std::vector<Directive> directives_;
    Block header_;
    Block body_;
    Block footer_;
    double footerHeight_ = 0;
};

}  // namespace ambrel::parselabels
