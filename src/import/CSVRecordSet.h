#pragma once

#include "import/CSVField.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>

class QFile;

namespace ambrel::importstuff {

// A comma-separated file read one record at a time, walked like a query's record set. Fields are
// separated by commas and may be enclosed in double quotes, a doubled quote standing for one;
// a record ends at CR, LF or CR LF outside quotes. There is no heading row and no choice of
// separator. The reader works on bytes: no encoding is assumed, and a byte-order mark stays in
// the first field's bytes (its text leaves the mark out; a U+FEFF anywhere else is kept). Only the current record is
// held, so memory is bounded by the longest record. Nothing in a file is ever reported: every byte sequence gives
// records.
class CSVRecordSet {
public:
    // A reader at its end (no file).
    CSVRecordSet() = default;
    // Opens the file read-only and reads its first record; a file that cannot be opened gives a
    // reader at its end.
    explicit CSVRecordSet(const QString& path);
    ~CSVRecordSet();
    CSVRecordSet(const CSVRecordSet&) = delete;
    CSVRecordSet& operator=(const CSVRecordSet&) = delete;

    bool bof() const { return false; }
    // True without a file, and once the last record has been moved past.
    bool eof() const;
    int fieldCount() const { return int(currentRow_.size()); }
    // The reader does not count records.
    int recordCount() const { return -1; }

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

    void moveFirst();
    void moveNext();
    // Back to where the current record began: the next moveNext() reads it again.
    void movePrevious();

    const QString& myFile() const { return myFile_; }
    qint64 fileloc() const { return fileloc_; }      // byte offset at which the current record began
    bool lastrecord() const { return lastrecord_; }  // the file was at its end after the last move

protected:
    void newField(const QByteArray& field) { currentRow_.append(field); }

private:
    enum class State { Closed = 0, FieldStart = 1, Unquoted = 2, StrayQuote = 4, Quoted = 5, QuoteInQuoted = 6 };

    bool open();
    void addField();
    bool endsField(char c, bool& recordComplete);
    // After a CR, a following LF belongs to the same line end.
    void takeLineEnd(char c);
    void skipStrayQuote();

    std::unique_ptr<QFile> inputFile_;
    QByteArray fieldBuffer_;
    QList<QByteArray> currentRow_;
    int fieldCount_ = 0;        // ordinal of the field being read
    bool markAtStart_ = false;  // the file begins with a byte-order mark, which is no part of its first cell
    State state_ = State::Closed;
    QString myFile_;
    qint64 fileloc_ = 0;
    bool lastrecord_ = false;
};

}  // namespace ambrel::importstuff
