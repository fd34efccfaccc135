#pragma once

#include <QString>

#include <span>

namespace ambrel::ui {

enum class SerialModel { None, Quenby, Tarrow };

// A row of the reader type list: the reader page it shows (0 the serial readers, 1 any other reader,
// 2 readers that type like a keyboard), the serial model behind it, the setting that keeps its port
// and what the serial page says for it.
struct ReaderType {
    QString text;
    int page;
    SerialModel model;
    QString portSetting;
    QString instructions;
};

std::span<const ReaderType> readerTypes();
// The row of this text, whatever its letter case; nullptr when there is none.
const ReaderType* findReaderType(const QString& text);

}  // namespace ambrel::ui
