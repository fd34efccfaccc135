/*
 * Runs the reader's two commands over the shared port: claim the port, open the line, send the
 * command, wait, close the line. A download feeds what arrives to a TarrowTransfer and passes its
 * progress on to the callbacks; the stage reached when the loop ends decides the result. An erase
 * just waits out a fixed time.
 */
#include "handheld/TarrowReader.h"

namespace ambrel::handheld {

platform::Status TarrowReader::open(const QString& port) {
    port_.line().close();
    return port_.line().open(port, kSettings);
}

TarrowReader::Download TarrowReader::download(const QString& port, const Progress& progress) {
    // Once claimed, the port is held until the function returns, by whichever return; a busy port
    // is reported before the line is touched.
    auto exchange = port_.begin(TransferState::Exchange);
    if (!exchange) return {.result = Download::Result::Busy};
    SerialLine& line = port_.line();
    if (const platform::Status opened = open(port); !opened) {
        return {.result = Download::Result::NotOpened, .cause = opened.reason()};
    }
    // Bytes left from before the command would otherwise be read as the start of the answer.
    line.clear();
    if (progress.opened) progress.opened();
    if (const platform::Status sent =
            line.write(QByteArray(TarrowTransfer::kDownload, sizeof TarrowTransfer::kDownload));
        !sent) {
        line.close();
        return {.result = Download::Result::NotSent, .cause = sent.reason()};
    }
    line.waitForBytesWritten(timings_.answer);

    TarrowTransfer transfer;
    QByteArray pending;
    qsizetype told = 0;
    int wait = timings_.answer;
    while (!transfer.finished()) {
        // Bytes that came in just as the wait ran out are still read.
        if (!port_.waitForBytes(0, wait) && line.bytesAvailable() == 0) break;
        wait = timings_.quiet;
        const bool headerBefore = transfer.stage() == TarrowTransfer::Stage::Header;
        pending += line.readAll();
        // A record cut off by the end of a read stays in pending and is offered again with the
        // next bytes.
        pending.remove(0, transfer.take(pending));
        if (headerBefore && transfer.stage() != TarrowTransfer::Stage::Header && progress.started) {
            progress.started(transfer.total());
        }
        // One read can complete several barcodes; told keeps how many were passed on, so each is
        // reported once, counted from 1.
        for (; told < transfer.barcodes().size(); ++told) {
            if (progress.barcode) progress.barcode(transfer.barcodes()[told], static_cast<int>(told + 1));
        }
        if (progress.position && transfer.stage() != TarrowTransfer::Stage::Header) {
            progress.position(transfer.position());
        }
    }
    Download outcome{.barcodes = transfer.barcodes()};
    switch (transfer.stage()) {
        case TarrowTransfer::Stage::Done:
            outcome.result = Download::Result::Received;
            break;
        case TarrowTransfer::Stage::NoBarcodes:
            outcome.result = Download::Result::NoBarcodes;
            break;
        case TarrowTransfer::Stage::NotUnderstood:
            outcome.result = Download::Result::NotUnderstood;
            break;
        case TarrowTransfer::Stage::Records:
            outcome.result = Download::Result::Incomplete;
            break;
        case TarrowTransfer::Stage::Header:
            outcome.result = Download::Result::NoAnswer;
            break;
    }
    line.clear();
    line.close();
    return outcome;
}

TarrowReader::Erase TarrowReader::erase(const QString& port) {
    auto exchange = port_.begin(TransferState::Clearing);
    if (!exchange) return {Erase::Result::Busy, {}};
    if (const platform::Status opened = open(port); !opened) return {Erase::Result::NotOpened, opened.reason()};
    if (const platform::Status sent =
            port_.line().write(QByteArray(TarrowTransfer::kErase, sizeof TarrowTransfer::kErase));
        !sent) {
        port_.line().close();
        return {Erase::Result::NotSent, sent.reason()};
    }
    port_.line().waitForBytesWritten(timings_.answer);
    // The condition never holds, so this waits the whole erase time, with the state still at
    // Clearing.
    port_.waitUntil([] { return false; }, timings_.erase);
    port_.line().close();
    return {Erase::Result::Sent, {}};
}

}  // namespace ambrel::handheld
