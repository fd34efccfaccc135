#include "ui/recordpages/ValueLists.h"

#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace ambrel::ui::recordpages {

namespace {

// The lines of a file as a reader of lines meets them: a line end at the very end starts no
// further line.
std::optional<QStringList> readLines(const QString& path) {
    const platform::Result<QString> text = platform::readTextFile(path);
    if (!text) return std::nullopt;
    QStringList lines = platform::splitLines(*text);
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// Nothing left to read still gives the one (blank) row that the first read makes.
QStringList offered(QStringList lines) {
    if (lines.isEmpty()) lines.append(QString());
    return lines;
}

}  // namespace

QString valueListPath(int list) { return platform::appPath(QStringLiteral("DataList/datalist%1").arg(list)); }

bool valueListExists(int list) { return platform::fileExists(valueListPath(list)); }

std::optional<QStringList> valueListRows(int list, const QString& selecting) {
    if (list <= 0) return std::nullopt;
    std::optional<QStringList> lines = readLines(valueListPath(list));
    if (!lines) return std::nullopt;
    const QString first = lines->value(0);
    const QStringList selectors = first.split(u'|');
    if (first.isEmpty() || selectors.size() < 2) return offered(*lines);

    const QStringList rest = lines->mid(1);
    for (qsizetype k = 0; k < selectors.size(); ++k) {
        if (!platform::sameText(selectors.at(k), selecting)) continue;
        // A sub-list that is missing or unreadable falls back to the list without its selector line.
        const std::optional<QStringList> sub = readLines(valueListPath(list) + u'.' + QString::number(k + 1));
        return offered(sub ? *sub : rest);
    }
    return offered(rest);
}

}  // namespace ambrel::ui::recordpages
