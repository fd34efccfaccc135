#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace ambrel::parselabels {

// One line of a layout cut into its "|"-separated fields, counted from 1. Most fields are
// key=value, and the key is never read: fields are found by position, and a value is the text
// after the field's first "=" up to the next "=" (so it can hold neither "|" nor "="). A field the
// line does not have is empty, and an empty number is 0.
class LayoutLine {
public:
    explicit LayoutLine(const QString& line) : fields_(line.split(u'|')) {}

    int count() const { return int(fields_.size()); }
    // Field n taken whole.
    QString whole(int n) const { return n >= 1 && n <= count() ? fields_.at(n - 1) : QString(); }
    // The value of keyed field n.
    QString value(int n) const { return keyedValue(whole(n)); }
    double number(int n) const;

    static QString keyedValue(QStringView field);

private:
    QStringList fields_;
};

// The text without its last character: the closing ">" that ends many lines.
inline QString withoutLast(const QString& text) { return text.left(text.size() - 1); }

}  // namespace ambrel::parselabels
