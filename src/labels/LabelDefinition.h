#pragma once

#include <QString>

namespace ambrel::parselabels {

// Reads a layout's first line, "<Label|T=top|L=left|A=across|D=down|W=width|H=height|query|
// database|PW=page width|PH=page height|prompt 1|prompt 2|prompt 3|>": the label grid, the page,
// the query (its placeholders bound from the prompts as they stand now), the data source (a
// database key, a configured database name or a CSV file's path), and the prompts it shows on the
// page in view. An empty line changes nothing.
void parselabellayout(const QString& line);

}  // namespace ambrel::parselabels
