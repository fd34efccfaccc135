#pragma once

#include "platform/Result.h"

#include <QString>

#include <array>
#include <optional>

namespace ambrel::parselabels {
class Layout;
}

namespace ambrel::designer {

// A layout's label line as the page set-up dialog edits it: the grid and the page in millimetres
// (values read by position, between a field's first and second "="), the query, the database
// and the three prompts (taken whole), and the headings line when the layout's third line is one.
struct PageSetup {
    QString top, left, across, down, width, height;
    QString query, database;
    QString pageWidth, pageHeight;
    std::array<QString, 3> prompts;
    std::optional<QString> headings;  // the whole line, "<Headings=" included
};

PageSetup readPageSetup(const parselabels::Layout& layout);

// Writes the set-up into the layout: a new label line ("<Label|T=…|L=…|A=…|D=…|W=…|H=…|query|
// database|PW=…|PH=…|prompt|prompt|prompt|>") and, when line 3 is a headings line, that line,
// with line 2 made "<Header>" unless it is the title line, which stays. Every other line keeps its
// bytes. The reason when a text cannot stand in its line ("|" or a line break).
platform::Status applyPageSetup(parselabels::Layout& layout, const PageSetup& setup);

}  // namespace ambrel::designer
