#include "import/SeparatorGuess.h"

#include <algorithm>
#include <iterator>

namespace ambrel::importstuff {

namespace {

struct Separator {
    char byte;
    QStringView name;
};
constexpr Separator kSeparators[] = {{';', u"semicolons"}, {'\t', u"tabs"}};

}  // namespace

std::optional<QString> otherSeparator(const QString& path, CSVLimits limits) {
    CSVRecordSet reader(path, limits);
    // The separators that every record read so far holds.
    bool holds[std::size(kSeparators)];
    std::fill(std::begin(holds), std::end(holds), true);
    bool any = false;
    for (; !reader.eof(); reader.moveNext()) {
        if (reader.fieldCount() > 1) return std::nullopt;
        const QByteArrayView field = reader.fieldView(1);
        if (field.isEmpty()) continue;
        bool still = false;
        for (std::size_t i = 0; i < std::size(kSeparators); ++i) {
            holds[i] = holds[i] && field.contains(kSeparators[i].byte);
            still = still || holds[i];
        }
        if (!still) return std::nullopt;
        any = true;
    }
    if (!any) return std::nullopt;
    for (std::size_t i = 0; i < std::size(kSeparators); ++i) {
        if (holds[i]) {
            return QStringLiteral("This file seems to separate its fields with %1; the import reads commas.")
                .arg(kSeparators[i].name);
        }
    }
    return std::nullopt;
}

}  // namespace ambrel::importstuff
