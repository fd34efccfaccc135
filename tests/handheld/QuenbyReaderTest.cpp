// The Quenby I reader against its simulated self: connecting the port, the download to the data
// box, the command sequences, and the readers that misbehave.
#include "ReaderTest.h"

#include "handheld/QuenbyReader.h"

#include <cerrno>
#include <cstring>

using namespace Qt::StringLiterals;
using Model = ambrel::testing::SimulatedReader::Model;
using Behaviour = ambrel::testing::SimulatedReader::Behaviour;

namespace ambrel::handheld {
namespace {

class QuenbyReaderTest : public ReaderTest {
protected:
    // The limits a few times shorter, for the cases that wait one out: the simulated reader answers
    // at once, so what is checked is what the program makes of the silence, not its length.
    static QuenbyReader::Timings brief() {
        // Designated initializers must keep the order in which Timings declares its fields, so a
        // limit that is added here goes in its declared place.
        return {.answer = 200,
                .wake = 200,
                .clearWake = 180,
                .firstData = 500,
                .quiet = 400,
                .drain = 400,
                .drainQuiet = 50,
                .typedQuiet = 50};
    }

    // Runs with the default limits. The port belongs to the base class and is therefore built
    // before this member and outlives it.
    QuenbyReader quenby_{port_};
};

TEST_F(QuenbyReaderTest, ConnectsTheNamedPortWhereverTheSystemListsIt) {
    testing::SimulatedReader& reader = simulate(Model::Quenby);
    // Eleven listed names come before the reader's own, so a search that stops early misses it.
    // One of them, /dev/ttyNone3, serves below as a port that is listed but cannot be opened.
    QStringList twelve;
    for (int i = 0; i < 11; ++i) twelve << u"/dev/ttyNone%1"_s.arg(i);
    twelve << reader.port();
    using R = QuenbyReader::Connection::Result;
    struct Case {
        const char* name;
        QString port;
        QStringList listed;
        R result;
        bool open;
    };
    // The "open" column relies on the reconnection that ends each pass of the loop: a NoPort
    // answer leaves the reader's port open, while NotListed and NotOpened leave the line closed,
    // even though the port was open before the call.
    const Case cases[] = {
        {"the twelfth port", reader.port(), twelve, R::Opened, true},
        {"no port chosen", u""_s, twelve, R::NoPort, true},  // an open port stays open
        {"not connected", u"Not Connected"_s, twelve, R::NoPort, true},
        {"a modem", u"Bluetooth-Modem"_s, twelve, R::NoPort, true},
        {"no port listed", reader.port(), {}, R::NoPort, true},
        {"a port that is gone", u"/dev/ttyGone"_s, twelve, R::NotListed, false},
        {"a port that cannot open", u"/dev/ttyNone3"_s, twelve, R::NotOpened, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QuenbyReader::Connection connection = quenby_.connect(c.port, c.listed);
        EXPECT_EQ(connection.result, c.result);
        EXPECT_EQ(line_.isOpen(), c.open);
        // A cause comes only with the two real failures, NotListed and NotOpened; choosing no port
        // is not treated as one.
        EXPECT_EQ(connection.cause.isEmpty(), c.result == R::Opened || c.result == R::NoPort);
        if (c.result == R::Opened) {
            EXPECT_EQ(line_.settings, QuenbyReader::kSettings);
        }
        // Back on the reader for the next case.
        std::ignore = quenby_.connect(reader.port(), twelve);
    }
}

TEST_F(QuenbyReaderTest, DownloadsWhatTheReaderHoldsOrSaysWhyNot) {
    using R = QuenbyReader::Download::Result;
    const QList<ScanRow> rows = stampedRows({u"9780141036144"_s, u"A100"_s, u"A1"_s, u"ITEM 7"_s});
    struct Case {
        const char* name;
        Behaviour behaviour;
        QList<ScanRow> held;
        QByteArray download;  // sent in place of the rows' download
        R result;
        qsizetype rowsExpected;  // the first rows of `held`
        // The program's own limits, which the reader's pauses must stay within; the others' brief.
        bool programsLimits = false;
    };
    // The end marker "Download Done" with its CR and LF is 15 bytes. Holding back 16 therefore
    // leaves the fourth record readable, while holding back 20 cuts into it and leaves three. The
    // garbage gives its length, 11, because it contains a zero byte that would otherwise end the
    // string early.
    const Case cases[] = {
        {"time stamps", {.baud = 4800, .bitsPerByte = 11}, rows, {}, R::Received, 4},
        {"an empty reader", {}, {}, {}, R::NoData, 0},
        {"a slow reader", {.baud = 1200, .pauseEvery = 40, .pauseMs = 1500}, rows, {}, R::Received, 4, true},
        // Cut in the last record: the three before it are kept.
        {"a reader that stops", {.stopBeforeEnd = 20}, rows, {}, R::Incomplete, 3},
        {"a reader that stops before its end marker", {.stopBeforeEnd = 16}, rows, {}, R::Incomplete, 4},
        {"garbage", {.garbage = QByteArray("\xff\x13garbage\x00\x02", 11)}, rows, {}, R::Incomplete, 0},
        {"a silent reader", {.silent = true}, rows, {}, R::NoAnswer, 0},
        {"a stamp that is no date",
         {},
         {},
         "Vode\r\nConfig :5B01\r\n\r\nStamp :091302140530:\r\n\r\nCX\x11"
         "0\r\nDownload Done\r\n",
         R::BadData,
         0},
    };
    // The cases share one port, so each must leave it Idle, or the next connect would be answered
    // with Busy.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::SimulatedReader& reader = simulate(Model::Quenby, c.behaviour);
        reader.hold(c.held);
        // Set after the rows are held, since this text is to be sent in their place.
        if (!c.download.isEmpty()) reader.holdDownload(c.download);
        // The slow reader pauses for 1500 ms at a time, so it is run against the default limits;
        // the shortened ones would take such a pause for the end of the data.
        QuenbyReader quenby(port_, c.programsLimits ? QuenbyReader::Timings{} : brief());
        ASSERT_EQ(quenby.connect(reader.port(), {reader.port()}).result, QuenbyReader::Connection::Result::Opened);
        const QuenbyReader::Download outcome = quenby.download(QuenbyReader::Destination::DataBox);
        EXPECT_EQ(outcome.result, c.result) << outcome.cause.toStdString();
        // Rows are compared for the failures too: an Incomplete download still hands over the
        // records that arrived whole, and the other failures hand over none.
        EXPECT_EQ(outcome.download.rows, c.held.mid(0, c.rowsExpected));
        EXPECT_EQ(port_.state(), TransferState::Idle);
        // The wake byte is the first thing sent in each case, also to a reader that stays silent.
        EXPECT_EQ(reader.received().left(1), QByteArray(1, '\x01'));
    }
}

TEST_F(QuenbyReaderTest, AnEmptyReadersAckIsTakenSoTheNextDownloadSeesItsOwnAnswer) {
    testing::SimulatedReader& reader = simulate(Model::Quenby);
    ASSERT_EQ(quenby_.connect(reader.port(), {reader.port()}).result, QuenbyReader::Connection::Result::Opened);
    EXPECT_EQ(quenby_.download(QuenbyReader::Destination::DataBox).result, QuenbyReader::Download::Result::NoData);
    // The acknowledgement must already be read here. Left in the buffer, it would be the first
    // thing the next download finds, and would pass for the answer to that download's own wake.
    EXPECT_EQ(line_.bytesAvailable(), 0);
    const QList<ScanRow> rows = stampedRows({u"B7"_s});
    reader.hold(rows);
    const QuenbyReader::Download outcome = quenby_.download(QuenbyReader::Destination::DataBox);
    EXPECT_EQ(outcome.result, QuenbyReader::Download::Result::Received);
    EXPECT_EQ(outcome.download.rows, rows);
}

TEST_F(QuenbyReaderTest, OutsideTheImportScreenATimeStampedDownloadIsNotTaken) {
    testing::SimulatedReader& reader = simulate(Model::Quenby);
    reader.hold(stampedRows({u"B7"_s, u"B8"_s}));
    ASSERT_EQ(quenby_.connect(reader.port(), {reader.port()}).result, QuenbyReader::Connection::Result::Opened);
    // The reader does hold two rows, so the empty result below comes from the destination and not
    // from an empty reader.
    const QuenbyReader::Download outcome = quenby_.download(QuenbyReader::Destination::Nowhere);
    EXPECT_EQ(outcome.result, QuenbyReader::Download::Result::Nowhere);
    EXPECT_TRUE(outcome.download.rows.isEmpty());
    // Bytes left behind would be read as the start of the next exchange's answer.
    EXPECT_EQ(line_.bytesAvailable(), 0);  // what the reader sent was drained
}

TEST_F(QuenbyReaderTest, ASecondListeningDownloadTakesWhatTheReaderSendsUnasked) {
    testing::SimulatedReader& reader = simulate(Model::Quenby);
    const QList<ScanRow> rows = stampedRows({u"9780141036144"_s, u"A100"_s});
    reader.hold(rows);
    ASSERT_EQ(quenby_.connect(reader.port(), {reader.port()}).result, QuenbyReader::Connection::Result::Opened);
    // Sent once the port is connected and before the download starts listening, because the
    // listening download sends nothing that would prompt the reader.
    reader.sendUnasked();
    const QuenbyReader::Download outcome =
        quenby_.download(QuenbyReader::Destination::DataBox, nullptr, QuenbyReader::Start::Listen);
    EXPECT_EQ(outcome.result, QuenbyReader::Download::Result::Received);
    EXPECT_EQ(outcome.download.rows, rows);
    EXPECT_TRUE(reader.received().isEmpty());  // never woken
    EXPECT_EQ(port_.state(), TransferState::Idle);
}

TEST_F(QuenbyReaderTest, EachSequenceSendsItsCommandsInOrderWhateverTheReaderAnswers) {
    using S = QuenbyReader::Sequence;
    // "I", twelve digits and CR: 14:05:30 on 9 February 2009 would be sent as "I090209140530\r".
    // It is built from the fixture's time, so the expected bytes do not depend on when the test
    // runs.
    const QByteArray clock = "I" + now_.toString(u"yyMMddHHmmss"_s).toLatin1() + "\r";
    const QByteArray soh(1, '\x01');
    struct Case {
        const char* name;
        std::vector<S> sequences;
        Behaviour behaviour;
        QList<QByteArray> commands;
        bool timeStamps;
        // The state that an earlier start left the port in, for the exchanges that carry it on.
        TransferState requested = TransferState::Idle;
    };
    // The sequences that start by themselves first wake the reader with the \x01 byte, and those
    // other than the clear follow it with "W". The ones "asked for" send neither and need the port
    // already in the matching state. Switching stamps on in the first set-up also sets the clock,
    // which switching them off does not. The clear is split in two: ClearStart sends the wake, and
    // ClearRequested sends "C" and "T".
    const Case cases[] = {
        {"time stamps on", {S::TimeStampsOn}, {}, {soh, "W", clock, "S085B\r", "S0901\r", "T\r"}, true},
        {"time stamps off", {S::TimeStampsOff}, {}, {soh, "W", "S0851\r", "S0901\r", "T\r"}, false},
        {"the clock", {S::SetClock}, {}, {soh, "W", clock, "T\r"}, false},
        {"the second set-up, on", {S::SecondSetupOn}, {}, {soh, "W", "S085B\r", "S0905\r", "T\r"}, true},
        {"the second set-up, off", {S::SecondSetupOff}, {}, {soh, "W", "S0851\r", "S0905\r", "T\r"}, false},
        {"clear", {S::ClearStart, S::ClearRequested}, {}, {soh, "C\r", "T\r"}, false},
        {"time stamps on, asked for",
         {S::TimeStampsOnRequested},
         {},
         {clock, "S085B\r", "S0901\r", "T\r"},
         true,
         TransferState::TimeStampSetup},
        {"time stamps off, asked for",
         {S::TimeStampsOffRequested},
         {},
         {"S0851\r", "S0900\r", "T\r"},
         false,
         TransferState::TimeStampSetup},
        {"the clock, asked for", {S::ClockRequested}, {}, {clock, "T\r"}, false, TransferState::ClockSet},
        {"a reader that refuses",
         {S::TimeStampsOn},
         {.nak = true},
         {soh, "W", clock, "S085B\r", "S0901\r", "T\r"},
         false},
        {"a silent reader", {S::SetClock}, {.silent = true}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::SimulatedReader& reader = simulate(Model::Quenby, c.behaviour);
        // Taken from the expected commands, so that a row is held only where a clear is due; the
        // empty reader checked below then proves that the clear removed it.
        const bool clears = c.commands.contains("C\r");
        if (clears) reader.hold(stampedRows({u"A1"_s}));
        // The reader answers at once: the waits for its wake-up and its silence need not be long.
        QuenbyReader quenby(port_, brief());
        ASSERT_EQ(quenby.connect(reader.port(), {reader.port()}).result, QuenbyReader::Connection::Result::Opened);
        // Puts the port in the state that the "asked for" sequences carry on from; without it they
        // would be answered with Busy.
        if (c.requested != TransferState::Idle) {
            ASSERT_TRUE(port_.request(c.requested));
        }
        // Done means that the commands were sent, not that the reader obeyed: the refusing and the
        // silent reader end in Done as well. A clear needs its two sequences in this order, the
        // first leaving the port in Clearing for the second.
        for (const S sequence : c.sequences) EXPECT_EQ(quenby.run(sequence).result, QuenbyReader::Run::Result::Done);
        // A silent reader records no commands, so the raw bytes it received are compared instead;
        // they show that the sequence went on to its final "T" without an answer.
        if (!c.behaviour.silent) {
            EXPECT_EQ(reader.commands(), c.commands);
        } else
            EXPECT_EQ(reader.received(), soh + "W" + clock + "T\r");
        EXPECT_EQ(reader.timeStamps(), c.timeStamps);
        if (clears) {
            EXPECT_TRUE(reader.held().isEmpty());
        }
        // Drops the leading "I" and the closing CR, leaving the twelve digits that the reader
        // should have stored.
        if (c.sequences.front() == S::SetClock && !c.behaviour.silent) {
            EXPECT_EQ(reader.clock(), clock.mid(1, 12));
        }
        EXPECT_EQ(port_.state(), TransferState::Idle);
    }
}

TEST_F(QuenbyReaderTest, ASecondExchangeIsRefusedWhileOneRuns) {
    testing::SimulatedReader& reader = simulate(Model::Quenby);
    ASSERT_EQ(quenby_.connect(reader.port(), {reader.port()}).result, QuenbyReader::Connection::Result::Opened);
    // The exchange holds the port for as long as this object lives; resetting it below is what
    // sets the port back to Idle.
    std::optional<ReaderPort::Exchange> running = port_.begin(TransferState::ClockSet);
    ASSERT_TRUE(running);
    EXPECT_FALSE(port_.begin(TransferState::Exchange));
    EXPECT_EQ(quenby_.download(QuenbyReader::Destination::DataBox).result, QuenbyReader::Download::Result::Busy);
    using R = QuenbyReader::Run::Result;
    EXPECT_EQ(quenby_.run(QuenbyReader::Sequence::ClearStart).result, R::Busy);
    EXPECT_EQ(quenby_.run(QuenbyReader::Sequence::ClockRequested).result, R::Busy);  // asked for is not running
    // Connecting is refused as well, so the line cannot be changed under an exchange that is using
    // it.
    EXPECT_EQ(quenby_.connect(reader.port(), {reader.port()}).result, QuenbyReader::Connection::Result::Busy);
    running.reset();
    EXPECT_EQ(port_.state(), TransferState::Idle);
    EXPECT_EQ(quenby_.run(QuenbyReader::Sequence::ClearRequested).result, R::Busy);  // nothing asked for
    // None of the refused calls may have put a byte on the line, not even a wake.
    EXPECT_TRUE(reader.received().isEmpty());

    // A clear that was started holds the port until it is carried out.
    ASSERT_EQ(quenby_.run(QuenbyReader::Sequence::ClearStart).result, R::Done);
    // The state outlives the call to run, unlike in the other sequences that start by themselves.
    // Until ClearRequested completes it, a download and a different "asked for" sequence are both
    // turned away.
    EXPECT_EQ(port_.state(), TransferState::Clearing);
    EXPECT_EQ(quenby_.download(QuenbyReader::Destination::DataBox).result, QuenbyReader::Download::Result::Busy);
    EXPECT_EQ(quenby_.run(QuenbyReader::Sequence::ClockRequested).result, R::Busy);
    EXPECT_EQ(quenby_.run(QuenbyReader::Sequence::ClearRequested).result, R::Done);
    EXPECT_EQ(port_.state(), TransferState::Idle);
}

TEST_F(QuenbyReaderTest, ALineThatRefusesAWriteEndsTheExchangeWithTheSystemsCause) {
    testing::SimulatedReader& reader = simulate(Model::Quenby);
    ASSERT_EQ(quenby_.connect(reader.port(), {reader.port()}).result, QuenbyReader::Connection::Result::Opened);
    // Set only after connecting, so that the port opens normally and the first write is what
    // fails.
    line_.refuseWrites = EIO;
    const QString cause = QString::fromLocal8Bit(strerror(EIO));
    for (const QuenbyReader::Sequence sequence :
         {QuenbyReader::Sequence::TimeStampsOn, QuenbyReader::Sequence::ClearStart}) {
        const QuenbyReader::Run run = quenby_.run(sequence);
        EXPECT_EQ(run.result, QuenbyReader::Run::Result::NotSent);
        EXPECT_EQ(run.cause, cause);
        // This matters most for ClearStart, which on success keeps the port in Clearing: after a
        // failed write it must let go, or later exchanges would be refused as Busy.
        EXPECT_EQ(port_.state(), TransferState::Idle);
    }
    // Not "no answer": the wake never left.
    const QuenbyReader::Download download = quenby_.download(QuenbyReader::Destination::DataBox);
    EXPECT_EQ(download.result, QuenbyReader::Download::Result::NotSent);
    EXPECT_EQ(download.cause, cause);
    EXPECT_TRUE(reader.received().isEmpty());
}

}  // namespace
}  // namespace ambrel::handheld
