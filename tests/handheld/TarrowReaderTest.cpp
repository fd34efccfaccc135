// The Tarrow against its simulated self: downloads, the erase, and the readers that misbehave; and
// the reading of its answer byte by byte.
#include "ReaderTest.h"

#include "handheld/TarrowReader.h"
#include "handheld/TarrowTransfer.h"

#include <cerrno>
#include <cstring>

using namespace Qt::StringLiterals;
using Model = ambrel::testing::SimulatedReader::Model;
using Behaviour = ambrel::testing::SimulatedReader::Behaviour;

namespace ambrel::handheld {
namespace {

// The fixture's port_ is a base-class member, so it exists before tarrow_ binds to it. This
// tarrow_ runs with the program's own time limits; the table of downloads below builds its own
// reader object to shorten them.
class TarrowReaderTest : public ReaderTest {
protected:
    TarrowReader tarrow_{port_};
};

// The rows carry no moments, since the simulated Tarrow's download is made from the codes alone.
QList<ScanRow> codes(const QStringList& list) {
    QList<ScanRow> rows;
    for (const QString& code : list) rows.append({std::nullopt, code});
    return rows;
}

// The expected barcodes in the Latin-1 bytes that the simulated reader puts on the line.
QList<QByteArray> bytes(const QStringList& list) {
    QList<QByteArray> all;
    for (const QString& code : list) all << code.toLatin1();
    return all;
}

TEST_F(TarrowReaderTest, DownloadsWhatTheReaderHoldsOrSaysWhyNot) {
    using R = TarrowReader::Download::Result;
    // The leading space of " LEAD" must survive the download. On the wire the four records take
    // 17, 9, 6 and 12 bytes; with the five header bytes and the trailing byte the whole answer is
    // 50 bytes.
    const QStringList held = {u"5012345678900"_s, u" LEAD"_s, u"A1"_s, u"LAST-ONE"_s};
    struct Case {
        const char* name;
        Behaviour behaviour;
        QByteArray download;  // in place of the one made from the codes
        R result;
        QStringList barcodes;
        // The program's own limits, which the reader's pauses must stay within; the others wait
        // out brief ones: what is checked is what the program makes of the silence, not its length.
        bool programsLimits = false;
    };
    // Stopping 6 bytes early sends 44 of the 50 bytes, which cuts the last record after six
    // characters of its code, so only the first three barcodes count. In the oversized length,
    // 0x20 announces more than the one whole record, and the next length byte, 0x14, is followed
    // by just three bytes. The slow reader needs about 8.3 ms a byte and pauses twice, before
    // bytes 20 and 40 counted from 0.
    const Case cases[] = {
        {"four barcodes", {}, {}, R::Received, held},
        {"no trailing byte", {.trailingByte = false}, {}, R::Received, held},
        {"a slow reader", {.baud = 1200, .pauseEvery = 20, .pauseMs = 1500}, {}, R::Received, held, true},
        {"a reader that stops in the last record", {.stopBeforeEnd = 6}, {}, R::Incomplete, held.mid(0, 3)},
        {"a length larger than what follows",
         {},
         QByteArray("\x06\x02\x00\x00\x20\x09"
                    "12345XYZ\x14"
                    "ABC",
                    18),
         R::Incomplete,
         {u"12345"_s}},
        {"no barcodes", {}, QByteArray("\x06\x02\x64\x00\x00\x00", 6), R::NoBarcodes, {}},
        {"a length past 32767", {}, QByteArray("\x06\x02\x00\xc8\x00\x00", 6), R::NoBarcodes, {}},
        {"garbage", {.garbage = "garbage!"}, {}, R::NotUnderstood, {}},
        {"less than a header", {}, QByteArray("\x06\x02", 2), R::NoAnswer, {}},
        {"a silent reader", {.silent = true}, {}, R::NoAnswer, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new reader replaces the last one for each case, while line_ and port_ are shared, so
        // every case must leave the line closed and the port idle for the next.
        testing::SimulatedReader& reader = simulate(Model::Tarrow, c.behaviour);
        // Order matters: hold() drops a prepared download, so holdDownload() has to come after it.
        reader.hold(codes(held));
        if (!c.download.isEmpty()) reader.holdDownload(c.download);
        QList<QByteArray> shown;
        int total = 0;
        // The slow reader's pauses of 1500 ms would outlast the brief quiet limit of 400 ms, so
        // that case needs the default timings.
        TarrowReader tarrow(
            port_, c.programsLimits ? TarrowReader::Timings{} : TarrowReader::Timings{.answer = 200, .quiet = 400});
        const TarrowReader::Download outcome =
            tarrow.download(reader.port(), {.started = [&](int t) { total = t; },
                                            .barcode =
                                                [&](const QByteArray& code, int count) {
                                                    shown << code;
                                                    // The count passed along includes the barcode being
                                                    // reported, so it runs 1, 2, 3 in step with the
                                                    // list.
                                                    EXPECT_EQ(count, shown.size());
                                                }});
        EXPECT_EQ(outcome.result, c.result);
        // What arrived whole is kept even when the result is Incomplete, and the callback has seen
        // the same barcodes in the same order.
        EXPECT_EQ(outcome.barcodes, bytes(c.barcodes));
        EXPECT_EQ(shown, bytes(c.barcodes));
        // Exactly one command goes out in every case: silence or garbage must not make the program
        // ask again. The simulated reader records input even when it stays silent.
        EXPECT_EQ(reader.received(), QByteArray("\x02\xc0\x03\xc1", 4));
        EXPECT_EQ(line_.settings, TarrowReader::kSettings);
        EXPECT_FALSE(line_.isOpen());
        EXPECT_EQ(port_.state(), TransferState::Idle);
        // The total keeps its initial 0 if the started callback never runs; 5 is the size of the
        // header alone.
        if (c.result == R::Received) {
            EXPECT_GT(total, 5);
        }
    }
}

TEST_F(TarrowReaderTest, EraseSendsItsCommandAndTheReaderForgets) {
    testing::SimulatedReader& reader = simulate(Model::Tarrow);
    reader.hold(codes({u"A1"_s}));
    // The simulated Tarrow sends nothing back to an erase, so the result says that the command was
    // sent, not that it was confirmed.
    EXPECT_EQ(tarrow_.erase(reader.port()).result, TarrowReader::Erase::Result::Sent);
    EXPECT_EQ(reader.received(), QByteArray("\x02\xc4\x03\xc5", 4));
    EXPECT_TRUE(reader.held().isEmpty());
    EXPECT_FALSE(line_.isOpen());
    // The emptied reader answers with status 100 (0x64), which is reported as no barcodes rather
    // than as an empty success.
    EXPECT_EQ(tarrow_.download(reader.port()).result, TarrowReader::Download::Result::NoBarcodes);
}

TEST_F(TarrowReaderTest, APortThatDoesNotOpenAndABusyPortAreSaid) {
    EXPECT_EQ(tarrow_.download(u"/dev/ttyNone"_s).result, TarrowReader::Download::Result::NotOpened);
    const TarrowReader::Erase erase = tarrow_.erase(u"/dev/ttyNone"_s);
    EXPECT_EQ(erase.result, TarrowReader::Erase::Result::NotOpened);
    EXPECT_FALSE(erase.cause.isEmpty());
    // The exchange must stay in scope: while it lives the port counts as taken. The port name is
    // still one that cannot open, so Busy instead of NotOpened shows that the busy check comes
    // first.
    std::optional<ReaderPort::Exchange> running = port_.begin(TransferState::Exchange);
    EXPECT_EQ(tarrow_.download(u"/dev/ttyNone"_s).result, TarrowReader::Download::Result::Busy);
    EXPECT_EQ(tarrow_.erase(u"/dev/ttyNone"_s).result, TarrowReader::Erase::Result::Busy);
}

TEST_F(TarrowReaderTest, ALineThatRefusesAWriteIsSaidWithTheSystemsCauseAndTheReaderKeepsItsScans) {
    testing::SimulatedReader& reader = simulate(Model::Tarrow);
    reader.hold(codes({u"A1"_s}));
    // The line still opens and only its writes fail, which separates NotSent from NotOpened.
    line_.refuseWrites = EIO;
    // Built the same way as PtyLine builds its message, so the comparison holds in any locale.
    const QString cause = QString::fromLocal8Bit(strerror(EIO));
    const TarrowReader::Download download = tarrow_.download(reader.port());
    EXPECT_EQ(download.result, TarrowReader::Download::Result::NotSent);
    EXPECT_EQ(download.cause, cause);
    const TarrowReader::Erase erase = tarrow_.erase(reader.port());
    EXPECT_EQ(erase.result, TarrowReader::Erase::Result::NotSent);
    EXPECT_EQ(erase.cause, cause);
    EXPECT_FALSE(line_.isOpen());
    // The refused erase never reached the reader, so its one scan is still there.
    EXPECT_EQ(reader.held().size(), 1);
}

// The parser is tested alone, with no line, port or clock, so its stage and counters can be
// checked for exact byte sequences.
TEST(TarrowTransferTest, ReadsHeadersAndRecordsAsTheyArrive) {
    using S = TarrowTransfer::Stage;
    struct Case {
        const char* name;
        QByteArray answer;
        S stage;
        int total;
        int position;
        QList<QByteArray> barcodes;
    };
    // The total is the high byte times 255 plus the low byte plus 6: 1 and 0 give 261, and 0x20
    // gives 38. The position starts at 5, with or without the ACK, and a record moves it by its
    // length byte plus one: 9 takes it to 15. In the last record 6 takes it to 12, past the total
    // of 10, which ends the transfer. Records with no code or only spaces move the position but
    // add no barcode.
    const Case cases[] = {
        {"H 1, Lo 0", QByteArray("\x06\x00\x00\x01\x00", 5), S::Records, 261, 5, {}},
        {"H 200 is past 32767", QByteArray("\x06\x00\x00\xc8\x00", 5), S::NoBarcodes, 200 * 255 + 6, 5, {}},
        {"status 100", QByteArray("\x06\x02\x64\x00\x00", 5), S::NoBarcodes, 6, 5, {}},
        // The barcode is the first five of the eight bytes after the length byte.
        {"one record",
         QByteArray("\x06\x00\x00\x00\x20\x09"
                    "12345XYZ",
                    14),
         S::Records,
         38,
         15,
         {"12345"}},
        {"a length of 3",
         QByteArray("\x06\x00\x00\x00\x20\x03"
                    "ab",
                    8),
         S::Records,
         38,
         9,
         {}},
        {"a length of 0",
         QByteArray("\x06\x00\x00\x00\x20\x00"
                    "z",
                    7),
         S::Records,
         38,
         6,
         {}},
        {"spaces only", QByteArray("\x06\x00\x00\x00\x20\x07   XYZ", 12), S::Records, 38, 13, {}},
        {"a leading space", QByteArray("\x06\x00\x00\x00\x20\x07 A1XYZ", 12), S::Records, 38, 13, {" A1"}},
        {"the last record",
         QByteArray("\x06\x00\x00\x00\x04\x06"
                    "ABXYZ",
                    11),
         S::Done,
         10,
         12,
         {"AB"}},
        {"without the ACK",
         QByteArray("\x02\x00\x00\x04\x06"
                    "ABXYZ",
                    10),
         S::Done,
         10,
         12,
         {"AB"}},
        {"half a record",
         QByteArray("\x06\x00\x00\x00\x20\x09"
                    "123",
                    9),
         S::Records,
         38,
         5,
         {}},
        {"neither ACK nor STX", QByteArray("\x15\x00\x00\x00\x20", 5), S::NotUnderstood, 0, 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Byte by byte, as a slow line brings it.
        TarrowTransfer transfer;
        // take() returns how many bytes it used up. The rest stays pending and is offered again
        // with the next byte, so half a record leaves the position at 5.
        QByteArray pending;
        for (const char byte : c.answer) {
            pending += byte;
            pending.remove(0, transfer.take(pending));
        }
        EXPECT_EQ(transfer.stage(), c.stage);
        EXPECT_EQ(transfer.total(), c.total);
        EXPECT_EQ(transfer.position(), c.position);
        EXPECT_EQ(transfer.barcodes(), c.barcodes);
    }
}

}  // namespace
}  // namespace ambrel::handheld
