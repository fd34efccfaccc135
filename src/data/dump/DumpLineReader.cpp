/*
 * Cuts the device's bytes into lines: next() looks for a carriage return in buffer_ from start_
 * on, and calls fill() for another chunk until one turns up or the device gives no more.
 */
#include "data/dump/DumpLineReader.h"

#include "platform/Text.h"

#include <QCryptographicHash>
#include <QIODevice>

namespace ambrel::databaseutils {

namespace {

constexpr qint64 kChunk = 1 << 16;

}  // namespace

DumpLineReader::DumpLineReader(QIODevice& device, QCryptographicHash* hash) : device_(device), hash_(hash) {}

bool DumpLineReader::fill() {
    if (atEnd_) return false;
    if (start_ > 0) {
        buffer_.remove(0, start_);
        start_ = 0;
    }
    const QByteArray chunk = device_.read(kChunk);
    if (chunk.isEmpty()) {
        if (!device_.atEnd() && !device_.errorString().isEmpty()) error_ = device_.errorString();
        atEnd_ = true;
        return false;
    }
    if (hash_ != nullptr) hash_->addData(chunk);
    buffer_ += chunk;
    return true;
}

std::optional<QString> DumpLineReader::next() {
    qsizetype searchFrom = start_;
    qsizetype end = -1;
    while ((end = buffer_.indexOf('\r', searchFrom)) < 0) {
        // Bytes already searched are not searched again: with start_ at 10 and 50 bytes buffered,
        // fill() drops 10 and the search resumes at 40.
        searchFrom = buffer_.size() - start_;  // what fill() keeps, counted from its new start
        if (!fill()) break;
        searchFrom += start_;
    }
    QByteArray line;
    if (end >= 0) {
        line = buffer_.mid(start_, end - start_);
        start_ = end + 1;
        unterminated_ = false;
    } else {
        line = buffer_.mid(start_);
        start_ = buffer_.size();
        unterminated_ = true;
    }
    // After the final CR LF of a file only the line feed is left. Dropping it before the test
    // below leaves nothing, so no extra empty line is returned.
    if (line.startsWith('\n')) line.remove(0, 1);
    if (unterminated_ && line.isEmpty()) return std::nullopt;
    return platform::textFromFileBytes(line);
}

}  // namespace ambrel::databaseutils
