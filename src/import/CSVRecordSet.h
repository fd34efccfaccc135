#pragma once

#include "import/CSVField.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>

class QFile;

namespace ambrel::importstuff {

// What one record may hold in memory. A record past it (a file of one endless line, a binary
// file without line ends) is read to its end without keeping its bytes and reported as too long.
struct CSVLimits {
    qint64 recordBytes = qint64(64) * 1024 * 1024;
};

// How a file is read besides its limits: the byte that separates its fields (another than the
// comma only to tell whether a file was written with it, SeparatorGuess), and bytes read after the
// file's last byte as if the file held them, so that a file is read as if it ended in a line end
// without being written to.
struct CSVReading {
    char separator = ',';
    QByteArray followedBy;
};

// A comma-separated file read one record at a time, walked like a query's record set. Fields are
// separated by commas and may be enclosed in double quotes, a doubled quote standing for one;
// a record ends at CR, LF or CR LF outside quotes. There is no heading row; another separator
// byte is only for telling whether a file was written with it (SeparatorGuess), and then stands
// wherever a comma stands below. The reader works on bytes and loses none of them: a double quote
// inside an unquoted field is a character of that field ("Monitor 24"" stays as it is), and a
// quoted field that the file ends inside keeps what it read. A closing quote may be followed only
// by a comma, a line end or the file's end. A quoted field that breaks that rule, or that the file
// ends inside after whole lines of its own, is broken: it would swallow the records after it. Its
// record ends at the end of the line on which the field's quote opened, the field holding the rest
// of that line as it stands, and the next record is read from the next line; broken() tells so. A
// UTF-8 byte-order mark that begins the file is no part of the first field. Only the current
// record is held, so memory is bounded by the longest record. Every byte sequence gives records.
class CSVRecordSet {
public:
    // A reader at its end (no file).
    CSVRecordSet() = default;
    // Opens the file read-only and reads its first record; a file that cannot be opened (missing,
    // unreadable, a folder) gives a reader at its end.
    explicit CSVRecordSet(const QString& path, CSVLimits limits = {}, CSVReading reading = {});
    ~CSVRecordSet();
    CSVRecordSet(const CSVRecordSet&) = delete;
    CSVRecordSet& operator=(const CSVRecordSet&) = delete;

    bool bof() const { return false; }
    // True without a file, and once the last record has been moved past.
    bool eof() const;
    int fieldCount() const { return int(ends_.size()); }
    // The reader does not count records.
    int recordCount() const { return -1; }
    // The current record was longer than the limit: it has no fields, and the next record follows.
    bool tooLong() const { return tooLong_; }
    // The current record holds a broken quoted field (field brokenField(), from 1); 0 when none.
    bool broken() const { return brokenField_ > 0; }
    int brokenField() const { return brokenField_; }
    // The line (from 1) on which the current record begins: a line ends at CR, LF or CR LF, inside
    // quotes too.
    qint64 lineNumber() const { return recordLine_; }
    // The lines that the reader has passed so far, a last line without a line end included.
    qint64 linesRead() const { return line_ - 1 + (position() > lineStart_ ? 1 : 0); }

    // Releases the file; the path stays, so moveFirst() opens it again.
    void close();
    // The reader cannot change the file or jump to its end.
    void deleteRecord() {}
    void edit() {}
    void update() {}
    void moveLast() {}

    // Fields have no names.
    std::optional<CSVField> field(QStringView) const { return std::nullopt; }
    // Field `index` (from 1) of the current record; nothing outside 1 to fieldCount().
    std::optional<CSVField> idxField(int index) const;
    // The same field's bytes, without making a field object.
    QByteArray fieldBytes(int index) const;
    // The same bytes where the reader holds them: valid until the next move.
    QByteArrayView fieldView(int index) const;

    void moveFirst();
    void moveNext();
    // Back to where the current record began: the next moveNext() reads it again.
    void movePrevious();

    const QString& myFile() const { return myFile_; }
    qint64 fileloc() const { return fileloc_; }      // byte offset at which the current record began
    bool lastrecord() const { return lastrecord_; }  // the file was at its end after the last move

protected:
    void newField(const QByteArray& field);

private:
    // Raw: a broken quoted field, read to the end of its line as it stands.
    enum class State { Closed = 0, FieldStart = 1, Unquoted = 2, Quoted = 5, QuoteInQuoted = 6, Raw = 7 };

    bool open();
    void startRecord();
    void rewind(qint64 position, qint64 line);
    // Reads the record from the current position; the file offset of a broken field's opening
    // quote when it finds one (the record must then be read again).
    std::optional<qint64> readRecord(bool& complete);
    // Counts the line ends among bytes that a quoted field keeps.
    void countQuotedLines(const char* bytes, qsizetype count);
    void countLineEnd() {
        ++line_;
        lineStart_ = position();
    }
    void seek(qint64 position);
    qint64 position() const { return chunkStart_ + chunkPos_; }
    // No byte is left to read (refills the buffer first when it is used up).
    bool atEnd() const;
    bool refill() const;
    void append(const char* bytes, qsizetype count);
    void addField();
    // The separator or a line end ends the field being read (a line end the record too); true when c did.
    bool endsField(char c, bool& recordComplete);
    // After a CR, a following LF belongs to the same line end.
    void takeLineEnd(char c);

    CSVLimits limits_;
    char separator_ = ',';
    QByteArray followedBy_;
    std::unique_ptr<QFile> inputFile_;
    // Where the file's own bytes end and followedBy_ begins, once a read has met the end.
    mutable qint64 fileEnd_ = -1;
    // The bytes read ahead: the file from chunkStart_ on.
    mutable QByteArray chunk_;
    mutable qsizetype chunkPos_ = 0;
    mutable qint64 chunkStart_ = 0;

    // The current record: every field's bytes run together, and where each field ends.
    QByteArray row_;
    QList<qsizetype> ends_;
    qsizetype fieldStart_ = 0;  // where the field being read begins in row_
    bool tooLong_ = false;
    int brokenField_ = 0;
    State state_ = State::Closed;
    // The quoted field being read: where its quote opened, and whether it holds a line end.
    qint64 quoteAt_ = -1;
    int quotedLineEnds_ = 0;
    bool quotedCr_ = false;  // its last byte was a CR (an LF after it ends no further line)
    // The broken field's quote, while its record is read again.
    qint64 brokenQuote_ = -1;
    qint64 line_ = 1;       // the line of the next byte
    qint64 lineStart_ = 0;  // where that line begins
    qint64 recordLine_ = 1;
    QString myFile_;
    qint64 fileloc_ = 0;
    bool lastrecord_ = false;
};

}  // namespace ambrel::importstuff
