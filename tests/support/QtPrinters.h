#pragma once

#include <QByteArray>
#include <QString>

#include <ostream>

// Test failures show Qt texts as text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QByteArray& bytes, std::ostream* out) { *out << "bytes " << bytes.toHex().toStdString(); }
