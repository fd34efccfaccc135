/*
 * Turns the outcomes of the two serial readers into the texts that the operator reads. Each
 * outcome has its own switch, and failures that several of them share go through the same small
 * text functions, so they read alike everywhere. An empty text is the sign for silence, which
 * callers test before they show a message.
 */
#include "ui/handheld/ReaderMessages.h"

namespace ambrel::ui::readermessages {

namespace {

// With the cause "Access denied", "Cannot open port" becomes two lines; with an empty cause the
// text stays as it is, without a trailing line break.
QString withCause(const QString& text, const QString& cause) { return cause.isEmpty() ? text : text + u'\n' + cause; }

}  // namespace

QString busy() { return QStringLiteral("The reader is busy. Please wait until it has finished and try again."); }

QString cannotOpen(const QString& cause) { return withCause(QStringLiteral("Cannot open port"), cause); }

QString notSent(const QString& cause) { return withCause(QStringLiteral("Cannot send to the reader"), cause); }

QString notTyped(const QString& cause) { return withCause(QStringLiteral("The scans could not be typed."), cause); }

QString tarrowNotConnected() { return QStringLiteral("The Tarrow is not connected please setup and try again"); }

QString tarrowResetting() { return QStringLiteral("The Tarrow is resetting please wait 3 seconds and try again"); }

QString quenbyConnection(const ambrel::handheld::QuenbyReader::Connection& connection) {
    using R = ambrel::handheld::QuenbyReader::Connection::Result;
    // The switch has no default, so that a compiler that checks enum switches can point out a
    // result added later. The return after it serves a value outside the enum.
    switch (connection.result) {
        case R::NotListed:
        case R::NotOpened:
            return cannotOpen(connection.cause);
        case R::Busy:
            return busy();
        // Having no port is as silent as success; a caller that must tell the two apart has to
        // look at the result itself.
        case R::NoPort:
        case R::Opened:
            return {};
    }
    return {};
}

QString quenbyRun(const ambrel::handheld::QuenbyReader::Run& run) {
    using R = ambrel::handheld::QuenbyReader::Run::Result;
    switch (run.result) {
        case R::Busy:
            return busy();
        case R::NotSent:
            return notSent(run.cause);
        // Success is silent, so callers learn of it from the result and not from the text.
        case R::Done:
            return {};
    }
    return {};
}

QString quenbyDownload(const ambrel::handheld::QuenbyReader::Download& outcome) {
    using R = ambrel::handheld::QuenbyReader::Download::Result;
    switch (outcome.result) {
        case R::Busy:
            return busy();
        // Kept apart from NoAnswer below: here there was nothing to fetch, there the reader did
        // not send at all, and the operator has to act differently.
        case R::NoData:
            return QStringLiteral("No Data To Download");
        case R::Incomplete:
            // This holds only if the caller puts the received text in the box, as
            // takeQuenbyDownload() does for this result.
            return QStringLiteral(
                "The reader stopped before the end of its download. What came until then is in the box.");
        case R::NoAnswer:
            return QStringLiteral("The reader sent no data. Click 'Download', then plug the reader in at once.");
        case R::BadData:
            return withCause(QStringLiteral("Error Retrieving Data, please do not scan while reader is plugged in"),
                             outcome.cause);
        // The scans had no destination: the import screen was not open and time stamps were on,
        // which rules out typing them.
        case R::Nowhere:
            return QStringLiteral("You need to open the import from Mobile Reader window in the Import popup");
        case R::NotTyped:
            return notTyped(outcome.cause);
        case R::NotSent:
            return notSent(outcome.cause);
        // Both are complete downloads, one into the box and one through the keyboard, and need no
        // message.
        case R::Received:
        case R::Typed:
            return {};
    }
    return {};
}

QString tarrowDownload(const ambrel::handheld::TarrowReader::Download& outcome) {
    using R = ambrel::handheld::TarrowReader::Download::Result;
    switch (outcome.result) {
        case R::Busy:
            return busy();
        case R::NotOpened:
            return cannotOpen(outcome.cause);
        case R::NoBarcodes:
            return QStringLiteral("There are no barcodes in the device. Scan some barcodes and try downloading again.");
        case R::Incomplete:
            // The number is the count of barcodes in the outcome: with 7 received the text says
            // "The 7 barcodes received". The window's hook has put them in the box one by one as
            // they came.
            return QStringLiteral(
                       "The Tarrow stopped before the end of its download. The %1 barcodes received are in "
                       "the box.")
                .arg(outcome.barcodes.size());
        case R::NoAnswer:
            return QStringLiteral("The Tarrow did not answer. Check that it is connected and switched on.");
        case R::NotUnderstood:
            return QStringLiteral("The Tarrow's answer was not understood.");
        case R::NotSent:
            return notSent(outcome.cause);
        case R::Received:
            return {};
    }
    return {};
}

}  // namespace ambrel::ui::readermessages
