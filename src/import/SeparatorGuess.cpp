#include "import/SeparatorGuess.h"

#include <optional>

namespace ambrel::importstuff {

namespace {

struct Separator {
    char byte;
    QStringView name;
};
// Semicolons first where both read a file alike.
constexpr Separator kOthers[] = {{';', u"semicolons"}, {'\t', u"tabs"}};

// A file's separator shows in its first records; a file is not read whole for it.
constexpr int kRecordsLooked = 50;

// The number of fields that each of the file's first records holds, read with this separator;
// nothing when they differ or the file holds none. Empty lines pass.
std::optional<int> sameFieldCount(const QString& path, CSVLimits limits, char separator) {
    std::optional<int> count;
    CSVRecordSet reader(path, limits, {.separator = separator});
    for (int looked = 0; looked < kRecordsLooked && !reader.eof(); ++looked, reader.moveNext()) {
        if (reader.fieldCount() == 1 && reader.fieldView(1).isEmpty()) continue;
        if (count && *count != reader.fieldCount()) return std::nullopt;
        count = reader.fieldCount();
    }
    return count;
}

}  // namespace

std::optional<QString> otherSeparator(const QString& path, CSVLimits limits) {
    // Commas that give every record the same fields are the file's, whatever else it holds.
    if (sameFieldCount(path, limits, ',').value_or(0) > 1) return std::nullopt;
    const Separator* found = nullptr;
    int fields = 1;
    for (const Separator& separator : kOthers) {
        const int count = sameFieldCount(path, limits, separator.byte).value_or(0);
        if (count > fields) {
            found = &separator;
            fields = count;
        }
    }
    if (found == nullptr) return std::nullopt;
    return QStringLiteral("This file seems to separate its fields with %1; the import reads commas.").arg(found->name);
}

}  // namespace ambrel::importstuff
