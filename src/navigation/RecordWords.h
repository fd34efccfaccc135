#pragma once

#include <QString>

namespace ambrel::navigation {

// The three record titles as the window's texts use them: as stored (i, u, l) and in title case
// (I, U, L). Every menu row, caption and command text is built from one of these, taken at the
// moment the text is built, so that a row and the text it is matched against agree.
struct RecordWords {
    QString i, u, l;
    QString I, U, L;

    // From init::data1title, data2title and data3title.
    static RecordWords inForce();
    static RecordWords of(const QString& item, const QString& user, const QString& location);
};

}  // namespace ambrel::navigation
