#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

namespace ambrel::parselabels {

// One line of a layout cut into its "|"-separated fields, counted from 1. Most fields are
// key=value, and the key is never read: fields are found by position, and a value is the text
// after the field's first "=" up to the next "=" (so it can hold neither "|" nor "="). A field the
// line does not have is empty, and an empty number is 0. Values and numbers are worked out once
// per line: a job reads the same lines for every label.
class LayoutLine {
public:
    explicit LayoutLine(const QString& line);

    int count() const { return int(fields_.size()); }
    // Field n taken whole.
    QString whole(int n) const { return n >= 1 && n <= count() ? fields_.at(n - 1) : QString(); }
    // The value of keyed field n.
    const QString& value(int n) const;
    double number(int n) const;

    static QString keyedValue(QStringView field);

private:
    QStringList fields_;
    mutable std::vector<std::optional<QString>> values_;
    mutable std::vector<std::optional<double>> numbers_;
};

// The text without its last character: the closing ">" that ends many lines.
inline QString withoutLast(const QString& text) { return text.left(text.size() - 1); }

}  // namespace ambrel::parselabels
