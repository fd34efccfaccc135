/*
 * Puts one face on two text widgets, a QLineEdit for a single line and a QPlainTextEdit for
 * several, and limits typing without shortening the program's own text. Each character has a flag
 * in givenChars_ telling whether the program wrote it, kept in step by the widgets' change
 * signals. These flags, given_ and limit_ decide the room, which a validator enforces on the
 * single line and a trim after the change enforces on the area. Program writes set given_ and
 * programWriting_ first, because the signals run inside the widget's call.
 */
#include "platform/widgets/EditField.h"

#include "platform/widgets/WidgetHelpers.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QValidator>

#include <algorithm>
#include <utility>

namespace ambrel::platform {

// Stops typing past the field's room without cutting a longer text that the program put in (a
// record field read from the database must be saved back whole, also after an edit inside it).
class LimitValidator : public QValidator {
public:
    LimitValidator(QLineEdit* line, const EditField& field) : QValidator(line), line_(line), field_(field) {}
    // Invalid makes QLineEdit refuse the user's whole change, so a paste that is too long leaves
    // nothing behind, whereas the multi-line area keeps the part that fits. QLineEdit does not
    // hold setText to the validator, so the program's texts pass at any length.
    State validate(QString& input, int&) const override {
        const QString& now = line_->text();
        if (field_.limit_ <= 0 || input.size() < now.size()) return Acceptable;
        // What the change takes out of the program's text decides the room left beside it.
        const auto [from, removed] = changedSpan(now, input);
        int left = field_.givenLeft();
        for (qsizetype i = from; i < from + removed && i < field_.givenChars_.size(); ++i)
            left -= field_.givenChars_[i];
        return input.size() <= field_.room(left) ? Acceptable : Invalid;
    }

    // Where two texts differ: from where, and how many characters of the first.
    static std::pair<qsizetype, qsizetype> changedSpan(const QString& before, const QString& after) {
        // "abcd" against "abXd" shares two characters in front and one behind, which gives {2, 1}.
        qsizetype prefix = 0;
        const qsizetype shorter = std::min(before.size(), after.size());
        while (prefix < shorter && before.at(prefix) == after.at(prefix)) ++prefix;
        // The suffix stops where the prefix ended, or a character would count twice: for "aa"
        // against "a" the prefix takes the one shared letter, the suffix gets none, and the result
        // is {1, 1}.
        qsizetype suffix = 0;
        while (suffix < shorter - prefix &&
               before.at(before.size() - 1 - suffix) == after.at(after.size() - 1 - suffix))
            ++suffix;
        return {prefix, before.size() - prefix - suffix};
    }

private:
    QLineEdit* line_;
    // Read at each check, so a new limit or a new text from the program counts without another
    // validator.
    const EditField& field_;
};

namespace {

QWidget* makeWidget(QWidget* parent, bool multiline) {
    if (!multiline) return new QLineEdit(parent);
    auto* area = new QPlainTextEdit(parent);
    // Tab leaves the area as it leaves a single-line field, until the setting "AcceptTabs"
    // reverses this.
    area->setTabChangesFocus(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->document()->setDocumentMargin(1);
    return area;
}

}  // namespace

EditField::EditField(QWidget* parent, bool multiline) : Control(makeWidget(parent, multiline)) {
    if (multiline) {
        // The cast holds because the same flag chose the widget in makeWidget. The other methods
        // tell the two forms apart by which of line_ and area_ is set.
        area_ = static_cast<QPlainTextEdit*>(widget());
        watch(area_->viewport());
        // keepWithinRoom trims inside the span noted here and counts by these flags, so this must
        // run before the area's textChanged arrives.
        connect(area_->document(), &QTextDocument::contentsChange, this, [this](int from, int removed, int added) {
            addedFrom_ = from;
            addedTo_ = from + added;
            replaceGiven(from, removed, added);
            // The document counts its closing paragraph mark among its changes; the text has none.
            givenChars_.resize(std::max(0, area_->document()->characterCount() - 1), false);
        });
        connect(area_, &QPlainTextEdit::textChanged, this, &EditField::textChanged);
    } else {
        line_ = static_cast<QLineEdit*>(widget());
        line_->setValidator(new LimitValidator(line_, *this));
        // The signal carries just the new text, so the change is worked out against the copy in
        // lineText_. From "abcd" to "abXYd" one character goes and 5 - (4 - 1) = 2 come in.
        connect(line_, &QLineEdit::textChanged, this, [this](const QString& now) {
            const auto [from, removed] = LimitValidator::changedSpan(lineText_, now);
            replaceGiven(int(from), int(removed), int(now.size() - (lineText_.size() - removed)));
            // Stored before the event is raised: a handler may call setText, and that nested
            // change must be compared with the current text.
            lineText_ = now;
            textChanged();
        });
    }
    // Black on white, in one change of the palette.
    QPalette palette = widget()->palette();
    palette.setColor(QPalette::Base, Qt::white);
    paintText(palette, Qt::black);
    widget()->setPalette(palette);
}

void EditField::textChanged() {
    // The trim's own removal comes back here through the signal; leaving at once means that
    // handlers get one TextChange, with the text already trimmed.
    if (trimming_) return;
    if (area_ != nullptr) keepWithinRoom();
    raise(Event::TextChange);
}

// The longest text allowed now, 0 meaning no limit. With a limit of 50 and 80 characters given,
// the room is 80 while all of them stand, min(80, 20 + 50) = 70 when 20 are left, and 50 when none
// is. A shorter given text never lowers it below the limit.
int EditField::room(int givenLeft) const {
    return limit_ > 0 ? std::max(limit_, std::min(given_, givenLeft + limit_)) : 0;
}

int EditField::givenLeft() const { return int(std::count(givenChars_.cbegin(), givenChars_.cend(), true)); }

// Mirrors a text change in the flags. If one typed character replaces the middle two of four given
// ones, the flags become true, false, true. The clamps keep positions that reach past the list,
// such as those counting the closing paragraph mark, inside it.
void EditField::replaceGiven(int from, int removed, int added) {
    from = std::clamp(from, 0, int(givenChars_.size()));
    removed = std::clamp(removed, 0, int(givenChars_.size()) - from);
    givenChars_.remove(from, removed);
    givenChars_.insert(from, std::max(0, added), programWriting_);
}

// Cuts the excess from the end of what was just put in, leaving the text around it alone. With a
// limit of 5 and no given text, "xyz" pasted into "abcd" after "b" makes 7 characters; from is
// max(2, 5 - 2) = 3, "yz" goes and "abxcd" stays.
void EditField::keepWithinRoom() {
    QTextDocument* document = area_->document();
    const int length = document->characterCount() - 1;  // without the closing paragraph mark
    const int room = this->room();
    if (room <= 0 || length <= room) return;
    // The document may count its closing paragraph mark among what was put in.
    const int to = std::min(addedTo_, length);
    int from = std::max(addedFrom_, to - (length - room));
    // A change that added nothing leaves nothing to cut, even if the text is still longer than the
    // room.
    if (from >= to) return;
    // A character outside the Basic Multilingual Plane goes whole or stays whole.
    if (from > addedFrom_ && document->characterAt(from).isLowSurrogate()) --from;
    // Editing through a separate cursor keeps the undo history and the user's place, which
    // setPlainText would reset.
    QTextCursor cursor(document);
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    trimming_ = true;
    cursor.removeSelectedText();
    trimming_ = false;
}

QString EditField::text() const { return line_ != nullptr ? line_->text() : tableLines(area_->toPlainText()); }

void EditField::setText(const QString& text) {
    // Set before the write, as the room is already worked out while the widget takes the text; an
    // old, smaller value could get the new text trimmed.
    given_ = int(text.size());
    // The guard restores the flag on leaving, also when a quit asked for by a handler is rethrown
    // out of changing.
    const QScopedValueRollback writing(programWriting_, true);
    changing([&] {
        if (line_ != nullptr) {
            line_->setText(text);
        } else {
            area_->setPlainText(displayLines(text));
            area_->moveCursor(QTextCursor::End);  // where a single-line field leaves it too
        }
    });
    // All of it is the program's, also when it was there already (no change was signalled).
    givenChars_ = QList<bool>(
        line_ != nullptr ? line_->text().size() : std::max(0, area_->document()->characterCount() - 1), true);
    // Read back from the widget, since a TextChange handler may have put in another text by now.
    if (line_ != nullptr) lineText_ = line_->text();
}

void EditField::appendText(const QString& text) {
    // Counts the typed part too, so that the joined text fits as a whole. The flags of typed
    // characters stay false, and just the appended ones become the program's.
    given_ = int(this->text().size() + text.size());
    const QScopedValueRollback writing(programWriting_, true);
    changing([&] {
        if (line_ != nullptr) {
            line_->setText(line_->text() + text);
        } else {
            area_->moveCursor(QTextCursor::End);
            area_->insertPlainText(displayLines(text));
        }
    });
}

bool EditField::readOnly() const { return line_ != nullptr ? line_->isReadOnly() : area_->isReadOnly(); }

void EditField::setReadOnly(bool readOnly) {
    if (line_ != nullptr) {
        line_->setReadOnly(readOnly);
    } else {
        area_->setReadOnly(readOnly);
    }
}

bool EditField::password() const { return line_ != nullptr && line_->echoMode() == QLineEdit::Password; }

// A multi-line area has no echo mode, so the call does nothing there and password() stays false.
void EditField::setPassword(bool password) {
    if (line_ != nullptr) line_->setEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
}

void EditField::setBackColor(const QColor& colour) {
    QPalette palette = widget()->palette();
    palette.setColor(QPalette::Base, colour);
    widget()->setPalette(palette);
}

void EditField::selectAll() {
    if (line_ != nullptr) {
        line_->selectAll();
    } else {
        area_->selectAll();
    }
}

void EditField::setSelection(int start, int length) {
    if (line_ != nullptr) {
        line_->setSelection(start, length);
        return;
    }
    // The anchor goes to start and the cursor to the end: 2 and 3 select characters 2 to 4. Both
    // positions must lie within the text, as QTextCursor ignores one outside it.
    QTextCursor cursor = area_->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    area_->setTextCursor(cursor);
}

int EditField::selectionStart() const {
    // QLineEdit gives -1 as the start when nothing is selected, so the cursor position stands in;
    // QTextCursor does this by itself.
    if (line_ != nullptr) return line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
    return area_->textCursor().selectionStart();
}

int EditField::selectionLength() const {
    if (line_ != nullptr) return line_->selectionLength();
    const QTextCursor cursor = area_->textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

QString EditField::selectedText() const {
    if (line_ != nullptr) return line_->selectedText();
    // QTextCursor separates paragraphs with U+2029, which must become line feeds first so that
    // tableLines gets the same breaks as in text().
    return tableLines(area_->textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n'));
}

// The value's type picks the branch before the key does, so a known key with the wrong type, such
// as "LimitText" with a bool, gives false. Settings that concern just the other form of the field
// are accepted without effect.
bool EditField::applySetting(std::string_view key, const SettingValue& value) {
    if (const bool* on = asBool(value)) {
        if (key == "Border") {
            if (line_ != nullptr) {
                line_->setFrame(*on);
            } else {
                area_->setFrameShape(*on ? QFrame::StyledPanel : QFrame::NoFrame);
            }
        } else if (key == "Password") {
            setPassword(*on);
        } else if (key == "ReadOnly") {
            setReadOnly(*on);
        } else if (key == "ScrollbarVertical") {
            // A single-line field has no scroll bar to show.
            if (area_ != nullptr) {
                area_->setVerticalScrollBarPolicy(*on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
            }
        } else if (key == "ScrollbarHorizontal") {
            if (area_ != nullptr) {
                area_->setHorizontalScrollBarPolicy(*on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
                // Wrapped lines would never reach past the edge, so the horizontal bar and
                // wrapping exclude each other.
                area_->setLineWrapMode(*on ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
            }
        } else if (key == "AcceptTabs") {
            if (area_ != nullptr) area_->setTabChangesFocus(!*on);
        } else {
            return false;
        }
        return true;
    }
    if (const int* number = asInt(value); number != nullptr && key == "LimitText") {
        setLimitText(*number);
        return true;
    }
    if (const Rgb* colour = asRgb(value); colour != nullptr && key == "BackColor") {
        setBackColor(colour->color());
        return true;
    }
    return false;
}

void EditField::applyAlignment(Align align) {
    if (line_ != nullptr) {
        // setAlignment replaces the vertical part as well, so the centring has to be given again.
        line_->setAlignment(horizontal(align) | Qt::AlignVCenter);
    } else {
        // Starts from the present option so that its other values, such as the wrap mode, are
        // kept.
        QTextOption option = area_->document()->defaultTextOption();
        option.setAlignment(horizontal(align));
        area_->document()->setDefaultTextOption(option);
    }
}

}  // namespace ambrel::platform
