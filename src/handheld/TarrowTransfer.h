#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// The Tarrow's answer to its download command, read as it arrives: a header (ACK, a byte not
// looked at, the status, the length's high and low parts; or the same without the ACK, beginning
// with STX), then records of one length byte L and L - 1 bytes whose first L - 4 are the barcode.
// The transfer length T = high x 255 + low + 6 counts the header; each record moves the position
// on by L + 1, from 5, and the records end when the position reaches T. A status of 100 or a T
// above 32767 means that the reader holds no barcodes.
namespace ambrel::handheld {

class TarrowTransfer {
public:
    enum class Stage {
        Header,         // waiting for the header
        Records,        // the header was read; records follow
        Done,           // every announced record was read
        NoBarcodes,     // the reader holds none
        NotUnderstood,  // the answer begins with neither ACK nor STX
    };

    static constexpr char kDownload[] = {0x02, char(0xC0), 0x03, char(0xC1)};
    static constexpr char kErase[] = {0x02, char(0xC4), 0x03, char(0xC5)};

    // Takes what it can of the bytes that have arrived and gives how many it took; the rest must
    // be offered again, with more, once more has come.
    qsizetype take(QByteArrayView pending);

    Stage stage() const { return stage_; }
    bool finished() const { return stage_ != Stage::Header && stage_ != Stage::Records; }
    int total() const { return total_; }        // T, 0 before the header
    int position() const { return position_; }  // P
    // The barcodes so far, as the bytes came; blank ones are left out.
    const QList<QByteArray>& barcodes() const { return barcodes_; }

private:
    qsizetype takeHeader(QByteArrayView pending);
    qsizetype takeRecord(QByteArrayView pending);

    Stage stage_ = Stage::Header;
    int total_ = 0;
    int position_ = 5;
    QList<QByteArray> barcodes_;
};

}  // namespace ambrel::handheld
