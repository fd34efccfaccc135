#include "import/CSVRecordSet.h"

#include <QFile>

namespace ambrel::importstuff {

namespace {

constexpr char kComma = ',';
constexpr char kQuote = '"';
constexpr char kCr = '\r';
constexpr char kLf = '\n';

bool isLineEnd(char c) { return c == kCr || c == kLf; }

}  // namespace

CSVRecordSet::CSVRecordSet(const QString& path) : myFile_(path) {
    if (open()) moveNext();
}

CSVRecordSet::~CSVRecordSet() = default;

bool CSVRecordSet::open() {
    auto file = std::make_unique<QFile>(myFile_);
    if (myFile_.isEmpty() || !file->open(QIODevice::ReadOnly)) return false;
    inputFile_ = std::move(file);
    return true;
}

bool CSVRecordSet::eof() const { return !inputFile_ || (inputFile_->atEnd() && currentRow_.isEmpty()); }

void CSVRecordSet::close() {
    inputFile_.reset();
    currentRow_.clear();
    fieldBuffer_.clear();
    fieldCount_ = 0;
    state_ = State::Closed;
}

std::optional<CSVField> CSVRecordSet::idxField(int index) const {
    if (index < 1 || index > fieldCount()) return std::nullopt;
    return CSVField(currentRow_.at(index - 1), index == 1 && fileloc_ == 0 && markAtStart_);
}

void CSVRecordSet::moveFirst() {
    if (!inputFile_ && !open()) return;
    inputFile_->seek(0);
    moveNext();
}

void CSVRecordSet::movePrevious() {
    if (inputFile_) inputFile_->seek(fileloc_);
}

void CSVRecordSet::addField() {
    newField(fieldBuffer_);
    fieldBuffer_.clear();
}

void CSVRecordSet::takeLineEnd(char c) {
    if (c != kCr || inputFile_->atEnd()) return;
    char next = 0;
    if (inputFile_->getChar(&next) && next != kLf) inputFile_->ungetChar(next);
}

// A comma or a line end ends the field being read (a line end the record too); true when c did.
bool CSVRecordSet::endsField(char c, bool& recordComplete) {
    if (c != kComma && !isLineEnd(c)) return false;
    addField();
    if (c == kComma) {
        ++fieldCount_;
        state_ = State::FieldStart;
    } else {
        fieldCount_ = 1;
        takeLineEnd(c);
        recordComplete = true;
    }
    return true;
}

// A quote inside an unquoted field: the byte after it is dropped unexamined, and so is the whole
// field up to the next comma or line end; the record goes on after that.
void CSVRecordSet::skipStrayQuote() {
    fieldBuffer_.clear();
    ++fieldCount_;
    state_ = State::FieldStart;
    char c = 0;
    while (!inputFile_->atEnd() && inputFile_->getChar(&c)) {
        if (c == kComma || c == kLf) return;
        if (c == kCr) {
            takeLineEnd(c);
            return;
        }
    }
}

void CSVRecordSet::moveNext() {
    currentRow_.clear();
    fieldBuffer_.clear();
    fieldCount_ = 1;
    state_ = State::FieldStart;
    if (!inputFile_) return;
    fileloc_ = inputFile_->pos();
    if (fileloc_ == 0) markAtStart_ = inputFile_->peek(3) == QByteArrayLiteral("\xEF\xBB\xBF");

    bool complete = false;
    char c = 0;
    while (!complete && !inputFile_->atEnd() && inputFile_->getChar(&c)) {
        switch (state_) {
            case State::FieldStart:
            case State::Unquoted:
                if (endsField(c, complete)) {
                    // the field is added
                } else if (c == kQuote) {
                    state_ = state_ == State::FieldStart ? State::Quoted : State::StrayQuote;
                } else {
                    fieldBuffer_.append(c);
                    state_ = State::Unquoted;
                }
                break;
            case State::StrayQuote:
                skipStrayQuote();
                break;
            case State::Quoted:
                if (c == kQuote) {
                    state_ = State::QuoteInQuoted;
                } else {
                    fieldBuffer_.append(c);
                }
                break;
            case State::QuoteInQuoted:
                if (endsField(c, complete)) {
                    // the field is added
                } else {
                    // A doubled quote stands for one; any other text after a closing quote joins
                    // the field, which counts as quoted again.
                    fieldBuffer_.append(c);
                    state_ = State::Quoted;
                }
                break;
            case State::Closed:
                return;
        }
    }
    lastrecord_ = inputFile_->atEnd();
    // An unterminated quoted field at the end of the file is dropped.
    if (!fieldBuffer_.isEmpty() && state_ != State::Quoted) addField();
}

}  // namespace ambrel::importstuff
