#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

// Length-prefixed strings: one length byte, then that many bytes of text. The length counts bytes.
// A text is written as UTF-8; one whose UTF-8 form is too long but which came from a one-byte file
// of an earlier version goes back in that form, which the reader takes as one-byte text again.
// Anything still too long for one record is cut at a character boundary.
namespace ambrel::platform {

QByteArray encodePString(QStringView text);
// False when the text had to be cut.
bool appendPString(QByteArray& out, QStringView text);

class PStringReader {
public:
    explicit PStringReader(QByteArray bytes) : bytes_(std::move(bytes)) {}

    bool atEnd() const { return position_ >= bytes_.size(); }
    // The next record; nothing at the end, or when its length byte promises more bytes than
    // remain (a cut file): then truncated() tells so.
    std::optional<QString> next();
    bool truncated() const { return truncated_; }
    int recordsRead() const { return records_; }

private:
    QByteArray bytes_;
    qsizetype position_ = 0;
    bool truncated_ = false;
    int records_ = 0;
};

}  // namespace ambrel::platform
