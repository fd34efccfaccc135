#pragma once

#include "handheld/QuenbyDownload.h"
#include "handheld/ReaderPort.h"

#include <QStringList>

// The Quenby I reader on the handheld port: connecting it, its download (read into rows or typed
// into the application in front), switching its time stamps, setting its clock and clearing it.
// Every wait is bounded; a reader that does not answer, or a NAK, never stops a sequence; a line that
// does not take a command does, with the system's cause.
namespace ambrel::handheld {

class KeyboardWedge;

class QuenbyReader {
public:
    static constexpr LineSettings kSettings = {
        .baud = 4800, .dataBits = 8, .parity = Parity::None, .stopBits = StopBits::Two};

    // The limits of the waits, in milliseconds.
    struct Timings {
        int answer = ticks(60);      // the reader's first byte after the wake, and each reply
        int wake = ticks(60);        // the pause after the wake in the set-up and clock sequences
        int clearWake = ticks(54);   // the same before a clear
        int firstData = ticks(300);  // a download's first bytes
        int quiet = ticks(240);      // a download's quiet time that ends it without its end marker
        int drain = ticks(119);      // reading and dropping after an exchange, at most
        int drainQuiet = 250;        // ... and until nothing has come for this long
        int typedQuiet = 250;        // the keyboard wedge's quiet end after an end marker
    };

    explicit QuenbyReader(ReaderPort& port) : port_(port) {}
    QuenbyReader(ReaderPort& port, Timings timings) : port_(port), timings_(timings) {}

    // Opens the port of this name among those listed, with the reader's settings.
    struct Connection {
        enum class Result {
            NoPort,  // empty, "Not Connected", "Bluetooth-Modem" or no port listed: nothing done
            Opened,
            NotListed,  // the port is left closed
            NotOpened,  // cause: the system's words
            Busy,
        } result;
        QString cause;
    };
    Connection connect(const QString& port, const QStringList& listed);

    // Where a download goes: the data box rows (the import screen), typed into the application in
    // front (time stamps off), or nowhere (time stamps on, not the import screen).
    enum class Destination { DataBox, Keyboard, Nowhere };
    struct Download {
        enum class Result {
            Busy,
            NoData,      // the reader answered the wake with ACK
            Received,    // rows for the data box
            Incomplete,  // the reader stopped before its end marker: the rows received
            NoAnswer,    // nothing came at all
            BadData,     // cause: what could not be read
            Nowhere,     // not read: time stamps on outside the import screen
            Typed,
            NotTyped,  // cause: why the keys could not be posted
            NotSent,   // cause: why the line did not take the wake
        } result = Result::NoAnswer;
        QuenbyDownload download;
        QString cause;
    };
    // How a download starts: the reader woken and asked for its data (an empty reader answers that
    // it holds none), or only listened to, for a reader that sends as soon as it is plugged in.
    enum class Start { Wake, Listen };
    // The start, the download to its destination, then the port drained and flushed.
    Download download(Destination destination, KeyboardWedge* wedge = nullptr, Start start = Start::Wake);

    enum class Sequence {
        TimeStampsOn,    // the clock, then time stamps on
        TimeStampsOff,   // time stamps off
        SetClock,        // the reader's clock to the computer's
        SecondSetupOn,   // time stamps on without the clock, the other value of setting 09
        SecondSetupOff,  // time stamps off, the same
        // The reader woken for a clear; the port is left asking for the clear, which ClearRequested
        // carries out.
        ClearStart,
        // The exchanges that the port's state asks for, carried on where their start left them (the
        // reader woken and, but for the clear, asked for its attention).
        TimeStampsOnRequested,
        TimeStampsOffRequested,
        ClockRequested,
        ClearRequested,  // the reader's memory erased
    };
    struct Run {
        enum class Result {
            Done,
            // Another exchange holds the port, or, for a requested exchange, the port does not ask
            // for it: nothing sent.
            Busy,
            NotSent,  // cause: why the line did not take a command; the sequence stopped there
        } result = Result::Done;
        QString cause;
    };
    Run run(Sequence sequence);

    // "I" and the computer's clock as YYMMDDhhmmss, then CR.
    static QByteArray clockCommand();

private:
    QByteArray readDownload(bool& ended);
    [[nodiscard]] platform::Status send(const QByteArray& bytes, bool waitUntilSent = true);
    void awaitReturn();
    void readReply(QByteArray& reply);

    ReaderPort& port_;
    Timings timings_;
};

}  // namespace ambrel::handheld
