/*
 * Drives the reader over the serial port: opens the line, runs command sequences and fetches
 * downloads. The sequences are data, a table of steps built by makeSequences, which run looks up
 * and carries out through send, awaitReturn and readReply. A download wakes the reader unless it
 * only listens, then goes through readDownload to the parser, to the keyboard wedge, or nowhere.
 * connect, run and download each claim the port through ReaderPort before they touch the line, and
 * give up as busy when they cannot.
 */
#include "handheld/QuenbyReader.h"

#include "handheld/KeyboardWedge.h"
#include "platform/Dates.h"
#include "platform/Text.h"

#include <string_view>

namespace ambrel::handheld {

namespace {

constexpr char kSOH = 1, kACK = 6, kLF = 10, kNAK = 21;

// One step of a command sequence.
struct Step {
    enum Kind {
        Wake,     // SOH
        Pause,    // the reader's wake-up time
        Command,  // the bytes; "W" asks for the reader's attention
        Clock,    // the clock command, its digits taken now
        Replies,  // the two reply lines that answer "W"
        Ack,      // ACK or NAK, or the limit
        Flush,
        Drain,
    } kind;
    // Only a view, and the table lasts as long as the program, so the bytes must be string
    // literals or live equally long.
    std::string_view bytes = {};
    bool waitUntilSent = true;  // the bytes have left the port before the next step
};

struct SequenceRow {
    QuenbyReader::Sequence sequence;
    // How the sequence holds the port: for its length, asking for a later exchange, or carrying on
    // the one asked for.
    enum class Hold { Exchange, Request, Resume } hold;
    TransferState state;
    std::vector<Step> steps;
};

// A command that is not waited for until it has left: the requested exchanges follow one another
// as fast as the reader answers.
Step quick(std::string_view bytes) { return {.kind = Step::Command, .bytes = bytes, .waitUntilSent = false}; }

// How a time-stamp set-up differs: the values of settings 08 and 09, whether the clock is set first,
// and whether the port is flushed again at the end.
struct Setup {
    std::string_view stamps;
    std::string_view setting09;
    bool clock = false;
    bool flushTwice = false;
};

// The Exchange rows open by waking the reader and sending "W". The Resume rows leave that out, as
// it belongs to the start they carry on from: three begin with the replies to "W", while
// ClearRequested begins with its command, because ClearStart only wakes the reader and sends no
// "W".
std::vector<SequenceRow> makeSequences() {
    using S = Step;
    using Q = QuenbyReader::Sequence;
    using H = SequenceRow::Hold;
    const std::vector<Step> attention = {{S::Wake}, {S::Pause}, {S::Command, "W"}, {S::Replies}};
    const auto setup = [&](const Setup& how) {
        std::vector<Step> steps = attention;
        if (how.clock) steps.insert(steps.end(), {{.kind = S::Clock, .waitUntilSent = false}, {S::Ack}});
        steps.insert(steps.end(), {{S::Command, how.stamps},
                                   {S::Ack},
                                   {S::Command, how.setting09},
                                   {S::Ack},
                                   {S::Command, "T\r"},
                                   {S::Ack},
                                   {S::Flush},
                                   {S::Drain}});
        if (how.flushTwice) steps.push_back({S::Flush});
        return steps;
    };
    std::vector<Step> clock = attention;
    clock.insert(clock.end(), {{S::Clock}, {S::Ack}, {S::Command, "T\r"}, {S::Ack}, {S::Flush}, {S::Drain}});
    return {
        {Q::TimeStampsOn, H::Exchange, TransferState::TimeStampSetup,
         setup({.stamps = "S085B\r", .setting09 = "S0901\r", .clock = true})},
        {Q::TimeStampsOff, H::Exchange, TransferState::TimeStampSetup,
         setup({.stamps = "S0851\r", .setting09 = "S0901\r"})},
        {Q::SetClock, H::Exchange, TransferState::ClockSet, clock},
        {Q::SecondSetupOn, H::Exchange, TransferState::TimeStampSetup,
         setup({.stamps = "S085B\r", .setting09 = "S0905\r", .flushTwice = true})},
        {Q::SecondSetupOff, H::Exchange, TransferState::TimeStampSetup,
         setup({.stamps = "S0851\r", .setting09 = "S0905\r", .flushTwice = true})},
        {Q::ClearStart, H::Request, TransferState::Clearing, {{S::Wake}, {S::Pause}}},
        {Q::TimeStampsOnRequested,
         H::Resume,
         TransferState::TimeStampSetup,
         {{S::Replies},
          {.kind = S::Clock, .waitUntilSent = false},
          {S::Ack},
          quick("S085B\r"),
          {S::Ack},
          quick("S0901\r"),
          {S::Ack},
          quick("T\r"),
          {S::Ack},
          {S::Flush},
          {S::Drain}}},
        // Setting 09 gets 00 here, where the window's own set-up gives it 01.
        {Q::TimeStampsOffRequested,
         H::Resume,
         TransferState::TimeStampSetup,
         {{S::Replies},
          quick("S0851\r"),
          {S::Ack},
          quick("S0900\r"),
          {S::Ack},
          quick("T\r"),
          {S::Ack},
          {S::Flush},
          {S::Drain}}},
        {Q::ClockRequested,
         H::Resume,
         TransferState::ClockSet,
         {{S::Replies},
          {.kind = S::Clock, .waitUntilSent = false},
          {S::Ack},
          quick("T\r"),
          {S::Ack},
          {S::Flush},
          {S::Drain}}},
        {Q::ClearRequested,
         H::Resume,
         TransferState::Clearing,
         {quick("C\r"), {S::Ack}, quick("T\r"), {S::Ack}, {S::Flush}}},
    };
}

const std::vector<SequenceRow>& sequences() {
    // Built on the first call and kept from then on, so the row pointer in run stays valid.
    static const std::vector<SequenceRow> rows = makeSequences();
    return rows;
}

bool isNoPort(const QString& port) {
    return port.isEmpty() || platform::sameText(port, u"Not Connected") || platform::sameText(port, u"Bluetooth-Modem");
}

}  // namespace

QByteArray QuenbyReader::clockCommand() {
    // At 14:30:00 on 5 March 2024 this gives "I240305143000" and CR. The time is read on each
    // call, and run calls this only when the Clock step comes up, so the pauses before it do not
    // make the time stale.
    return "I" + platform::now().toString(QStringLiteral("yyMMddHHmmss")).toLatin1() + "\r";
}

QuenbyReader::Connection QuenbyReader::connect(const QString& port, const QStringList& listed) {
    // Nothing is touched in this case: a line that is open stays open, as it does when the port is
    // busy.
    if (listed.isEmpty() || isNoPort(port)) return {Connection::Result::NoPort, {}};
    auto exchange = port_.begin(TransferState::Exchange);
    if (!exchange) return {Connection::Result::Busy, {}};
    // Closed before the search, so a name that is not listed leaves no line open.
    port_.line().close();
    port_.clock().pump();
    for (const QString& name : listed) {
        if (!platform::sameText(name, port)) continue;
        const platform::Status opened = port_.line().open(name, kSettings);
        if (!opened) return {Connection::Result::NotOpened, opened.reason()};
        port_.clock().pump();
        port_.line().waitForReadyRead(0);
        return {Connection::Result::Opened, {}};
    }
    return {Connection::Result::NotListed,
            QStringLiteral("The serial port \"%1\" is not among the computer's serial ports.").arg(port)};
}

platform::Status QuenbyReader::send(const QByteArray& bytes, bool waitUntilSent) {
    if (platform::Status written = port_.line().write(bytes); !written) return written;
    // Bounded by the answer limit. Its outcome is not looked at: only a refused write makes send
    // fail.
    if (waitUntilSent) port_.line().waitForBytesWritten(timings_.answer);
    return platform::Status::success();
}

void QuenbyReader::awaitReturn() {
    QByteArray reply;
    // ACK, NAK and the time limit all end the wait alike, and the caller is not told which. Other
    // bytes read meanwhile are dropped with the local buffer.
    port_.waitUntil(
        [&] {
            reply += port_.line().readAll();
            return reply.contains(kACK) || reply.contains(kNAK);
        },
        timings_.answer, 1);
}

void QuenbyReader::readReply(QByteArray& reply) {
    port_.waitUntil(
        [&] {
            reply += port_.line().readAll();
            return reply.endsWith(kLF) || reply.endsWith(kNAK);
        },
        timings_.answer, 1);
}

QuenbyReader::Run QuenbyReader::run(Sequence sequence) {
    // makeSequences has a row for each Sequence value, so row is set after the loop. A new value
    // needs its row there, since row is used without a check.
    const SequenceRow* row = nullptr;
    for (const SequenceRow& candidate : sequences())
        if (candidate.sequence == sequence) row = &candidate;
    // begin takes a free port, resume one that asks for this very state. A Request gets no
    // Exchange here; its claim is the call to request below.
    std::optional<ReaderPort::Exchange> exchange = row->hold == SequenceRow::Hold::Exchange ? port_.begin(row->state)
                                                   : row->hold == SequenceRow::Hold::Resume ? port_.resume(row->state)
                                                                                            : std::nullopt;
    // A request leaves the port in its state when the sequence ends: no exchange holds it.
    if (row->hold == SequenceRow::Hold::Request ? !port_.request(row->state) : !exchange) {
        return {.result = Run::Result::Busy};
    }
    SerialLine& line = port_.line();
    QByteArray replies;
    platform::Status sent = platform::Status::success();
    for (const Step& step : row->steps) {
        switch (step.kind) {
            case Step::Wake:
                sent = send(QByteArray(1, kSOH));
                break;
            case Step::Pause:
                // The condition is never true, so this waits out the full limit while the clock
                // goes on being pumped.
                port_.waitUntil([] { return false; },
                                row->state == TransferState::Clearing ? timings_.clearWake : timings_.wake);
                break;
            case Step::Command:
                sent =
                    send(QByteArray(step.bytes.data(), static_cast<qsizetype>(step.bytes.size())), step.waitUntilSent);
                // Only Exchange rows hold a "W" step, so exchange is set here. A "W" in a Request
                // row would use an empty optional.
                if (step.bytes == "W") exchange->setState(TransferState::Exchange);
                break;
            case Step::Clock:
                sent = send(clockCommand(), step.waitUntilSent);
                break;
            case Step::Replies:
                readReply(replies);
                readReply(replies);
                break;
            case Step::Ack:
                awaitReturn();
                break;
            case Step::Flush:
                line.clear();
                break;
            case Step::Drain:
                port_.drain(timings_.drain, timings_.drainQuiet);
                break;
        }
        // The reader would answer a command it never got: the sequence ends here, and a request
        // that was not made gives the port back.
        if (!sent) {
            line.clear();
            // resume takes the request off the port, and the Exchange it returns is destroyed at
            // the end of this statement.
            if (row->hold == SequenceRow::Hold::Request) std::ignore = port_.resume(row->state);
            return {.result = Run::Result::NotSent, .cause = sent.reason()};
        }
    }
    // Done means that the line accepted each command; a NAK or a missing answer gives the same
    // result.
    return {};
}

QByteArray QuenbyReader::readDownload(bool& ended) {
    SerialLine& line = port_.line();
    Clock& clock = port_.clock();
    clock.pump();
    QByteArray received;
    // The first bytes get the firstData limit; each later read moves the deadline to the quiet
    // time from then.
    qint64 deadline = clock.msecs() + timings_.firstData;
    ended = false;
    for (;;) {
        if (line.bytesAvailable() > 0) {
            // An end marker may straddle two reads.
            const qsizetype from = std::max<qsizetype>(0, received.size() - 16);
            received += line.readAll();
            deadline = clock.msecs() + timings_.quiet;
            if (hasEndMarker(received.mid(from))) {
                ended = true;
                return received;
            }
        }
        // Tested after the read, so bytes that came during the last wait still count and extend
        // the deadline.
        if (clock.msecs() > deadline) return received;
        line.waitForReadyRead(10);
        clock.pump();
    }
}

QuenbyReader::Download QuenbyReader::download(Destination destination, KeyboardWedge* wedge, Start start) {
    auto exchange = port_.begin(TransferState::Exchange);
    if (!exchange) return {.result = Download::Result::Busy};
    SerialLine& line = port_.line();
    if (start == Start::Wake) {
        // What is left of an earlier exchange would be taken for the answer to this one.
        line.clear();
        port_.clock().pump();
        if (const platform::Status sent = send(QByteArray(1, kSOH)); !sent) {
            return {.result = Download::Result::NotSent, .cause = sent.reason()};
        }
        // The reader answers the wake at once: ACK when it holds nothing, else its download.
        port_.waitForBytes(0, timings_.answer);
        // Peeking leaves a download's first bytes on the line for the destination to read; only a
        // leading ACK is taken off. When nothing has come yet, the download still goes on, and a
        // destination that reads waits again for up to firstData.
        if (line.peek().startsWith(kACK)) {
            std::ignore = line.read(1);
            return {.result = Download::Result::NoData};
        }
    }
    Download outcome;
    switch (destination) {
        case Destination::Nowhere:
            // Nothing is read here; the drain below drops what the reader sends within its limits.
            outcome.result = Download::Result::Nowhere;
            break;
        case Destination::Keyboard: {
            const platform::Status typed = wedge != nullptr
                                               ? wedge->typeFrom(port_, {.firstData = timings_.firstData,
                                                                         .quiet = timings_.quiet,
                                                                         .quietAfterEnd = timings_.typedQuiet})
                                               : platform::Status::failure(QStringLiteral("No keyboard to type into."));
            outcome.result = typed ? Download::Result::Typed : Download::Result::NotTyped;
            outcome.cause = typed.reason();
            break;
        }
        case Destination::DataBox: {
            bool ended = false;
            // Without an end marker the bytes are cut after their last CR: "A", CR, "B", CR, "C"
            // loses the "C". Bytes with no CR at all are kept whole.
            QByteArray received = readDownload(ended);
            // A record cut off in the middle is no scan.
            if (!ended && received.contains('\r')) received.truncate(received.lastIndexOf('\r') + 1);
            platform::Result<QuenbyDownload> parsed = parseQuenbyDownload(received);
            // Tested before the parse result, because an empty download parses without error, as
            // the plain form, and would otherwise come out as Incomplete.
            if (received.isEmpty()) {
                outcome.result = Download::Result::NoAnswer;
            } else if (!parsed) {
                outcome.result = Download::Result::BadData;
                outcome.cause = parsed.reason();
            } else {
                outcome.result = ended ? Download::Result::Received : Download::Result::Incomplete;
                outcome.download = std::move(parsed.value());
            }
            break;
        }
    }
    // Reads off late bytes while the exchange still holds the port, so that they are not taken for
    // the next one's answer.
    port_.drain(timings_.drain, timings_.drainQuiet);
    line.clear();
    return outcome;
}

}  // namespace ambrel::handheld
