#pragma once

#include <QString>

namespace ambrel::init {

// The three record titles as the program's texts use them: as stored (i, u, l) and in title case
// (I, U, L). Every menu row, caption, message and command text is built from one of these, taken
// at the moment the text is built, so that a row and the text it is matched against agree.
struct RecordWords {
    QString i, u, l;
    QString I, U, L;

    // From data1title, data2title and data3title.
    static RecordWords inForce();
    static RecordWords of(const QString& item, const QString& user, const QString& location);
};

// One title-cased word, for texts that need only one of the three.
[[nodiscard]] QString itemWord();
[[nodiscard]] QString userWord();
[[nodiscard]] QString locationWord();

}  // namespace ambrel::init
