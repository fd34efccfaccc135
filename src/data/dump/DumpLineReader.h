#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QCryptographicHash;
class QIODevice;

namespace ambrel::databaseutils {

// Reads an upgrade dump line by line. A line ends at a carriage return, as the writer ends it; a
// line feed inside a value belongs to the value. A line feed right after the carriage return (a
// dump whose line ends were turned into CR LF) is dropped. Only one line is held in memory.
class DumpLineReader {
public:
    // `hash`, when given, receives every byte read, so that one pass also fingerprints the file.
    explicit DumpLineReader(QIODevice& device, QCryptographicHash* hash = nullptr);

    // The next line without its line end; nothing at the end of the file or after a read error.
    // The last line of a file that does not end with a CR is returned too (see unterminated()).
    std::optional<QString> next();
    // The line last returned had no CR after it: the file ended inside it.
    bool unterminated() const { return unterminated_; }
    // Why reading stopped, when the device failed.
    const QString& error() const { return error_; }

private:
    bool fill();

    QIODevice& device_;
    QCryptographicHash* hash_;
    QByteArray buffer_;
    qsizetype start_ = 0;  // where the next line begins in buffer_
    bool atEnd_ = false;
    bool unterminated_ = false;
    QString error_;
};

}  // namespace ambrel::databaseutils
