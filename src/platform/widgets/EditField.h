#pragma once

#include "platform/widgets/Control.h"

#include <QList>

class QLineEdit;
class QPlainTextEdit;

namespace ambrel::platform {

// A text field: single-line, or multi-line when its row says so (lines joined by CR in text()).
// Settings: "Border" (bool, default true), "Password", "ReadOnly", "LimitText" (int, 0 for none),
// "BackColor" (Rgb, default white), "ScrollbarVertical", "ScrollbarHorizontal", "AcceptTabs" (bool).
// TextChange follows every change of the text, the program's own included.
class EditField : public Control {
public:
    EditField(QWidget* parent, bool multiline);

    QString text() const override;
    void setText(const QString& text) override;
    void appendText(const QString& text);
    bool multiline() const { return area_ != nullptr; }
    bool readOnly() const;
    void setReadOnly(bool readOnly);
    bool password() const;
    void setPassword(bool password);
    // The most characters the operator can type. A longer text that the program puts in stays
    // whole, and the operator may edit inside it as long as it grows no longer than it was given;
    // the room it gave goes with it: once its characters are deleted or replaced, what the
    // operator types beside what is left of it stays within the limit.
    int limitText() const { return limit_; }
    void setLimitText(int limit) { limit_ = limit; }
    void setBackColor(const QColor& colour);

    void selectAll();
    void setSelection(int start, int length);
    int selectionStart() const;
    int selectionLength() const;
    QString selectedText() const;

    bool applySetting(std::string_view key, const SettingValue& value) override;
    void applyAlignment(Align align) override;

private:
    friend class LimitValidator;
    void textChanged();
    // The most characters the text may hold with `givenLeft` characters of the program's text in
    // it: the limit beside them, and never more than the program's text held; 0 for no limit.
    int room(int givenLeft) const;
    int room() const { return room(givenLeft()); }
    int givenLeft() const;
    // The characters of the text replaced from `from` on: `removed` of them go, `added` come, the
    // program's own while it writes.
    void replaceGiven(int from, int removed, int added);
    // A multi-line field's text grown past its room by typing or pasting loses the end of what
    // was just put in; nothing else of the text is touched.
    void keepWithinRoom();

    QLineEdit* line_ = nullptr;
    QPlainTextEdit* area_ = nullptr;
    int limit_ = 0;
    int given_ = 0;  // the length of the text the program put in last
    // Which characters of the text the program put in (true) and which the operator typed.
    QList<bool> givenChars_;
    QString lineText_;  // the single-line field's text as last changed
    bool programWriting_ = false;
    // Where the last change of a multi-line field's text put characters in.
    int addedFrom_ = 0;
    int addedTo_ = 0;
    bool trimming_ = false;
};

}  // namespace ambrel::platform
