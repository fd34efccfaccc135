/*
 * Parses the answer piece by piece: take runs the header or record step for the current stage
 * until a step takes nothing, which means that more bytes are needed or the stage is final. A step
 * changes nothing while its bytes are incomplete, so the same bytes can be offered again.
 */
#include "handheld/TarrowTransfer.h"

namespace ambrel::handheld {

namespace {

constexpr unsigned char kTransferAck = 0x06, kTransferStx = 0x02;
constexpr int kNoBarcodes = 100;
constexpr int kLongest = 32767;

// Unsigned, or a length byte of 0x80 and above would turn negative where char is signed.
unsigned char at(QByteArrayView bytes, qsizetype i) { return static_cast<unsigned char>(bytes[i]); }

}  // namespace

qsizetype TarrowTransfer::take(QByteArrayView pending) {
    qsizetype taken = 0;
    for (;;) {
        const QByteArrayView rest = pending.sliced(taken);
        qsizetype step = 0;
        if (stage_ == Stage::Header)
            step = takeHeader(rest);
        else if (stage_ == Stage::Records)
            step = takeRecord(rest);
        if (step == 0) return taken;
        taken += step;
    }
}

qsizetype TarrowTransfer::takeHeader(QByteArrayView pending) {
    if (pending.isEmpty()) return 0;
    // Without the ACK the header is one byte shorter: STX, status, high, low.
    const qsizetype skip = at(pending, 0) == kTransferAck ? 2 : at(pending, 0) == kTransferStx ? 1 : -1;
    if (skip < 0) {
        stage_ = Stage::NotUnderstood;
        return 0;
    }
    if (pending.size() < skip + 3) return 0;
    total_ = at(pending, skip + 1) * 255 + at(pending, skip + 2) + 6;
    stage_ = at(pending, skip) == kNoBarcodes || total_ > kLongest ? Stage::NoBarcodes : Stage::Records;
    if (stage_ == Stage::Records && position_ >= total_) stage_ = Stage::Done;
    return skip + 3;
}

qsizetype TarrowTransfer::takeRecord(QByteArrayView pending) {
    if (pending.isEmpty()) return 0;
    const int length = at(pending, 0);
    // A length of 0 stands with one byte after it, which is skipped.
    const qsizetype size = length == 0 ? 2 : length;
    if (pending.size() < size) return 0;
    if (length > 4) {
        const QByteArray barcode = pending.sliced(1, length - 4).toByteArray();
        // Trimmed for the test alone; a barcode that is kept keeps its spaces.
        if (!barcode.trimmed().isEmpty()) barcodes_.append(barcode);
    }
    // With T = 18, a record of L = 12 takes 12 bytes, gives 8 of barcode and moves the position
    // from 5 to 18, the end.
    position_ += length + 1;
    if (position_ >= total_) stage_ = Stage::Done;
    return size;
}

}  // namespace ambrel::handheld
