#include "import/CSVRecordSet.h"

#include <QFile>

#include <tuple>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

namespace ambrel::importstuff {

namespace {

constexpr char kQuote = '"';
constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr qsizetype kChunkBytes = 256 * 1024;
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

bool isLineEnd(char c) { return c == kCr || c == kLf; }

// Whether any byte of the word is zero (the classic bit trick): eight bytes tested at once.
constexpr bool hasZeroByte(std::uint64_t word) {
    return ((word - 0x0101010101010101ULL) & ~word & 0x8080808080808080ULL) != 0;
}
constexpr std::uint64_t everyByte(char c) { return 0x0101010101010101ULL * static_cast<unsigned char>(c); }

// Where the run of an unquoted field's text that starts at `from` ends: at the separator, a line
// end or the end of the data.
qsizetype unquotedRunEnd(const char* data, qsizetype from, qsizetype size, char separator) {
    const std::uint64_t separators = everyByte(separator);
    qsizetype stop = from;
    for (; stop + 8 <= size; stop += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, data + stop, sizeof word);
        if (hasZeroByte(word ^ separators) || hasZeroByte(word ^ everyByte(kCr)) || hasZeroByte(word ^ everyByte(kLf)))
            break;
    }
    while (stop < size && data[stop] != separator && !isLineEnd(data[stop])) ++stop;
    return stop;
}

}  // namespace

CSVRecordSet::CSVRecordSet(const QString& path, CSVLimits limits, CSVReading reading)
    : limits_(limits), separator_(reading.separator), followedBy_(std::move(reading.followedBy)), myFile_(path) {
    if (open()) moveNext();
}

CSVRecordSet::~CSVRecordSet() = default;

bool CSVRecordSet::open() {
    auto file = std::make_unique<QFile>(myFile_);
    if (myFile_.isEmpty() || !file->open(QIODevice::ReadOnly)) return false;
    inputFile_ = std::move(file);
    chunk_.clear();
    chunkPos_ = 0;
    chunkStart_ = 0;
    fileEnd_ = -1;
    return true;
}

bool CSVRecordSet::refill() const {
    if (!inputFile_) return false;
    chunkStart_ += chunk_.size();
    chunkPos_ = 0;
    qint64 got = 0;
    if (followedBy_.isEmpty() || fileEnd_ < 0 || chunkStart_ < fileEnd_) {
        chunk_.resize(kChunkBytes);
        got = std::max<qint64>(0, inputFile_->read(chunk_.data(), kChunkBytes));
        chunk_.resize(qsizetype(got));
        // A short read of a file is its end.
        if (got < kChunkBytes && fileEnd_ < 0) fileEnd_ = chunkStart_ + got;
    } else {
        chunk_.clear();
    }
    if (!followedBy_.isEmpty() && fileEnd_ >= 0 && chunkStart_ + got >= fileEnd_) {
        chunk_.append(
            QByteArrayView(followedBy_).sliced(std::min<qint64>(followedBy_.size(), chunkStart_ + got - fileEnd_)));
    }
    return !chunk_.isEmpty();
}

bool CSVRecordSet::atEnd() const { return chunkPos_ >= chunk_.size() && !refill(); }

void CSVRecordSet::seek(qint64 target) {
    if (!inputFile_) return;
    if (target >= chunkStart_ && target <= chunkStart_ + chunk_.size()) {
        chunkPos_ = qsizetype(target - chunkStart_);
        return;
    }
    // A place among the bytes that follow the file is read from them (refill).
    inputFile_->seek(fileEnd_ >= 0 ? std::min(target, fileEnd_) : target);
    chunk_.clear();
    chunkPos_ = 0;
    chunkStart_ = target;
}

bool CSVRecordSet::eof() const { return !inputFile_ || (atEnd() && ends_.isEmpty() && !tooLong_); }

void CSVRecordSet::close() {
    inputFile_.reset();
    chunk_.clear();
    chunkPos_ = 0;
    chunkStart_ = 0;
    row_.clear();
    ends_.clear();
    fieldStart_ = 0;
    tooLong_ = false;
    brokenField_ = 0;
    state_ = State::Closed;
    line_ = 1;
    lineStart_ = 0;
    recordLine_ = 1;
}

std::optional<CSVField> CSVRecordSet::idxField(int index) const {
    if (index < 1 || index > fieldCount()) return std::nullopt;
    return CSVField(fieldBytes(index));
}

QByteArray CSVRecordSet::fieldBytes(int index) const { return fieldView(index).toByteArray(); }

QByteArrayView CSVRecordSet::fieldView(int index) const {
    if (index < 1 || index > fieldCount()) return {};
    const qsizetype start = index == 1 ? 0 : ends_.at(index - 2);
    return QByteArrayView(row_).sliced(start, ends_.at(index - 1) - start);
}

void CSVRecordSet::moveFirst() {
    if (!inputFile_ && !open()) return;
    rewind(0, 1);
    moveNext();
}

void CSVRecordSet::movePrevious() { rewind(fileloc_, recordLine_); }

void CSVRecordSet::newField(const QByteArray& field) {
    row_.append(field);
    ends_.append(row_.size());
    fieldStart_ = row_.size();
}

void CSVRecordSet::append(const char* bytes, qsizetype count) {
    if (tooLong_) return;
    if (row_.size() + count > limits_.recordBytes) {
        // Nothing of it is kept: a record cut short would put its values in the wrong fields.
        tooLong_ = true;
        row_.clear();
        ends_.clear();
        fieldStart_ = 0;
        return;
    }
    row_.append(bytes, count);
}

void CSVRecordSet::addField() {
    if (tooLong_) return;
    ends_.append(row_.size());
    fieldStart_ = row_.size();
}

bool CSVRecordSet::endsField(char c, bool& recordComplete) {
    if (c != separator_ && !isLineEnd(c)) return false;
    addField();
    state_ = State::FieldStart;
    if (isLineEnd(c)) {
        takeLineEnd(c);
        countLineEnd();
        recordComplete = true;
    }
    return true;
}

void CSVRecordSet::takeLineEnd(char c) {
    if (c != kCr || atEnd()) return;
    if (chunk_.at(chunkPos_) == kLf) ++chunkPos_;
}

void CSVRecordSet::startRecord() {
    row_.clear();
    ends_.clear();
    fieldStart_ = 0;
    tooLong_ = false;
    brokenField_ = 0;
    state_ = State::FieldStart;
}

void CSVRecordSet::rewind(qint64 target, qint64 line) {
    seek(target);
    line_ = line;
    lineStart_ = target;
}

void CSVRecordSet::countQuotedLines(const char* bytes, qsizetype count) {
    if (count == 0) return;
    if (std::memchr(bytes, kCr, std::size_t(count)) == nullptr &&
        std::memchr(bytes, kLf, std::size_t(count)) == nullptr) {
        quotedCr_ = false;
        return;
    }
    const qint64 runStart = position() - count;
    for (qsizetype i = 0; i < count; ++i) {
        const char c = bytes[i];
        if (c == kCr || (c == kLf && !quotedCr_)) {
            ++line_;
            lineStart_ = runStart + i + 1;
            ++quotedLineEnds_;
        } else if (c == kLf) {
            lineStart_ = runStart + i + 1;
        }
        quotedCr_ = c == kCr;
    }
}

void CSVRecordSet::moveNext() {
    startRecord();
    if (!inputFile_) return;
    fileloc_ = position();
    recordLine_ = line_;
    // The mark says how the file is encoded; it is no part of the first field, quoted or not.
    const auto skipMark = [this] {
        if (fileloc_ == 0 && !atEnd() && chunk_.startsWith(kByteOrderMark)) chunkPos_ += 3;
    };
    skipMark();
    bool complete = false;
    if (const std::optional<qint64> quote = readRecord(complete)) {
        // Read again, the broken field taking the rest of its line: the records after it are
        // read from their own lines.
        rewind(fileloc_, recordLine_);
        startRecord();
        skipMark();
        brokenQuote_ = *quote;
        complete = false;
        std::ignore = readRecord(complete);
        brokenQuote_ = -1;
    }
    lastrecord_ = atEnd();
    // The last field of a file without a line end, an unterminated quoted one included; a trailing
    // comma or an empty pair of quotes at the very end adds nothing.
    if (!complete && row_.size() > fieldStart_) addField();
    if (tooLong_) {
        row_.clear();
        ends_.clear();
        brokenField_ = 0;
    }
}

std::optional<qint64> CSVRecordSet::readRecord(bool& complete) {
    while (!complete && !atEnd()) {
        const char* data = chunk_.constData();
        const qsizetype size = chunk_.size();
        if (state_ == State::Unquoted) {
            // A run of ordinary bytes at once; a double quote is one of them.
            const qsizetype stop = unquotedRunEnd(data, chunkPos_, size, separator_);
            append(data + chunkPos_, stop - chunkPos_);
            chunkPos_ = stop;
            if (stop == size) continue;
        } else if (state_ == State::Quoted) {
            const void* quote = std::memchr(data + chunkPos_, kQuote, std::size_t(size - chunkPos_));
            const qsizetype stop = quote != nullptr ? static_cast<const char*>(quote) - data : size;
            const qsizetype from = chunkPos_;
            append(data + from, stop - from);
            chunkPos_ = stop;
            countQuotedLines(data + from, stop - from);
            if (stop == size) continue;
        } else if (state_ == State::Raw) {
            qsizetype stop = chunkPos_;
            while (stop < size && !isLineEnd(data[stop])) ++stop;
            append(data + chunkPos_, stop - chunkPos_);
            chunkPos_ = stop;
            if (stop == size) continue;
        }
        const char c = data[chunkPos_++];
        switch (state_) {
            case State::FieldStart:
            case State::Unquoted:
                if (endsField(c, complete)) {
                    // the field is added
                } else if (c == kQuote && state_ == State::FieldStart) {
                    quoteAt_ = position() - 1;
                    quotedLineEnds_ = 0;
                    quotedCr_ = false;
                    if (quoteAt_ == brokenQuote_) {
                        brokenField_ = int(ends_.size()) + 1;
                        state_ = State::Raw;
                    } else {
                        state_ = State::Quoted;
                    }
                } else {
                    append(&c, 1);
                    state_ = State::Unquoted;
                }
                break;
            case State::Quoted:
                state_ = State::QuoteInQuoted;  // the run above stopped at a quote
                quotedCr_ = false;
                break;
            case State::QuoteInQuoted:
                if (endsField(c, complete)) {
                    // the field is added
                } else if (c == kQuote) {
                    // A doubled quote stands for one.
                    append(&c, 1);
                    state_ = State::Quoted;
                } else {
                    return quoteAt_;
                }
                break;
            case State::Raw:
                endsField(c, complete);
                break;
            case State::Closed:
                return std::nullopt;
        }
    }
    // A quote that the file ends inside took whole lines after its own: it was never closed. (One
    // line end may be a field's own, the rest of the file its last line.)
    if (!complete && state_ == State::Quoted && quotedLineEnds_ > 1) return quoteAt_;
    return std::nullopt;
}

}  // namespace ambrel::importstuff
