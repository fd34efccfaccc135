#pragma once

#include <QString>

namespace ambrel::parselabels {

// The three blocks of a layout's text. The header block runs from the text's tenth character
// (past "<Label|T=", so that the definition line is never read as an element) through the first
// "</Header>" and the line end after it; the body follows; the footer is the body's text from the
// first "<Footer" on (its "<" left in the body). Without "</Header>" the whole text is the body.
struct LayoutBlocks {
    QString header;
    QString body;
    QString footer;
    double footerHeight = 0;  // mm: "<Footer=25=>" gives 25

    static LayoutBlocks cut(const QString& text);
};

}  // namespace ambrel::parselabels
