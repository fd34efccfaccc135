#pragma once

#include <QString>

#include <array>

namespace ambrel::parselabels {

class PrintJob;

// A layout's first line, "<Label|T=top|L=left|A=across|D=down|W=width|H=height|query|database|
// PW=page width|PH=page height|prompt 1|prompt 2|prompt 3|>": the label grid, the page, the query,
// the data source and the prompts the operator fills in.
struct LabelDefinition {
    bool given = false;  // the line is not empty
    double top = 0;      // mm below the page's top margin
    double left = 0;
    int across = 0;  // label cells
    int down = 0;
    double width = 0;  // mm, also the step from one cell to the next
    double height = 0;
    QString query;      // a statement with placeholders, "*" for serial numbers, or empty
    QString source;     // a database key, a configured database name or a CSV file's path
    int pageWidth = 0;  // whole mm
    int pageHeight = 0;
    std::array<QString, 3> prompts;  // a caption, optionally "^" and the list kind of its search button

    static LabelDefinition read(const QString& line);
};

// Puts the definition into the job: the grid, the page, the query (its placeholders bound from the
// prompts as they stand now), the data source (a database key becomes its configured name), and
// shows its prompts on the page in view. A definition line that is empty changes nothing.
void parselabellayout(PrintJob& job, const LabelDefinition& definition);
// Shows the definition's prompts on the page in view (caption, emptied answer field and, on the
// reports page, the search button of a prompt that names a list), as a job does when it starts.
void showPrompts(const LabelDefinition& definition);

}  // namespace ambrel::parselabels
