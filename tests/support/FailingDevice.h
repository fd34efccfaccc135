#pragma once

#include <QBuffer>

#include <cerrno>
#include <cstring>

// A device that fails on purpose, for the code that writes through a QIODevice: it takes the first
// `limit` bytes written to it (over the caller's bytes, which last when it closes and opens again)
// and refuses every byte after them with the system's words for a full disk.
namespace ambrel::testing {

class FailingDevice final : public QBuffer {
public:
    FailingDevice(QByteArray* bytes, qint64 limit) : QBuffer(bytes), limit_(limit) {}

    static QString refusal() { return QString::fromLocal8Bit(std::strerror(ENOSPC)); }

protected:
    qint64 writeData(const char* data, qint64 length) override {
        const qint64 room = limit_ - written_;
        if (room < length) {
            if (room > 0) written_ += QBuffer::writeData(data, room);
            setErrorString(refusal());
            return -1;
        }
        written_ += length;
        return QBuffer::writeData(data, length);
    }

private:
    qint64 limit_;
    qint64 written_ = 0;
};

}  // namespace ambrel::testing
