/*
 * Holds the fixed list of reader types and finds a row by its text.
 */
#include "ui/handheld/ReaderTypes.h"

#include "platform/Text.h"

#include <vector>

namespace ambrel::ui {

std::span<const ReaderType> readerTypes() {
    // Built at the first call and never changed, so the span, and the pointers that
    // findReaderType() gives into it, stay valid while the program runs. "Choose A Reader" shares
    // page 2 with the keyboard readers.
    static const std::vector<ReaderType> rows = {
        {QStringLiteral("Choose A Reader"), 2, SerialModel::None, {}, {}},
        {QStringLiteral("Other Barcode Reader"), 1, SerialModel::None, {}, {}},
        {QStringLiteral("Quenby III/Tarrow II"), 2, SerialModel::None, {}, {}},
        {QStringLiteral("Quenby I"), 0, SerialModel::Quenby, QStringLiteral("quenby"), {}},
        {QStringLiteral("Tarrow"), 0, SerialModel::Tarrow, QStringLiteral("tarrow"),
         QStringLiteral("Connect the Tarrow to the chosen port, then click 'Download' or 'Clear'.")},
    };
    return rows;
}

const ReaderType* findReaderType(const QString& text) {
    for (const ReaderType& type : readerTypes())
        if (platform::sameText(type.text, text)) return &type;
    return nullptr;
}

}  // namespace ambrel::ui
