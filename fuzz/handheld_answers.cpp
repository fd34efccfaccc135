// Arbitrary reader answers through both readers' downloads, over a line that brings the answer a
// few bytes at each wait and a clock that moves only as they wait: no answer may crash them or keep
// them waiting beyond their time-outs, and what they give stays within what came.
#include "FuzzSupport.h"

#include "handheld/QuenbyDownload.h"
#include "handheld/QuenbyReader.h"
#include "handheld/TarrowReader.h"

using namespace ambrel;

namespace {

class StepClock final : public handheld::Clock {
public:
    qint64 msecs() const override { return now; }
    void pause(int milliseconds) override { now += milliseconds; }
    void pump() override {}
    qint64 now = 0;
};

// Answers the first write with the script, `step` bytes at each wait; a reader that sends unasked
// brings it from the start.
class ScriptLine final : public handheld::SerialLine {
public:
    ScriptLine(StepClock& clock, QByteArray script, int step, bool unasked)
        : clock_(clock), script_(std::move(script)), step_(step), answering_(unasked) {}
    platform::Status open(const QString&, const handheld::LineSettings&) override {
        open_ = true;
        return platform::Status::success();
    }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    platform::Status write(const QByteArray&) override {
        answering_ = true;
        return platform::Status::success();
    }
    void waitForBytesWritten(int) override {}
    void waitForReadyRead(int milliseconds) override {
        clock_.now += std::max(1, milliseconds);
        if (!answering_ || script_.isEmpty()) return;
        buffer_ += script_.left(step_);
        script_.remove(0, step_);
    }
    QByteArray peek() const override { return buffer_; }
    qint64 bytesAvailable() const override { return buffer_.size(); }
    QByteArray readAll() override { return std::exchange(buffer_, {}); }
    QByteArray read(qint64 count) override {
        const QByteArray part = buffer_.left(count);
        buffer_.remove(0, part.size());
        return part;
    }
    void clear() override { buffer_.clear(); }

private:
    StepClock& clock_;
    QByteArray script_;
    QByteArray buffer_;
    int step_;
    bool answering_;
    bool open_ = false;
};

}  // namespace

// The input: the model, the bytes per wait and, for the Quenby I, whether the download is only
// listened for (first byte), then the answer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = (fuzzing::startApplication(), true);
    (void)started;
    const QByteArray input = fuzzing::bytes(data, size);
    if (input.isEmpty()) return 0;
    const int first = static_cast<unsigned char>(input[0]);
    const QByteArray answer = input.mid(1);
    StepClock clock;
    const bool listen = (first & 1) == 0 && (first & 0x80) != 0;
    ScriptLine line(clock, answer, 1 + (first >> 1) % 64, listen);
    handheld::ReaderPort port(line, clock);
    // Each byte brought at a wait of at most the answer's time-out: the whole exchange ends within
    // the time-outs of as many waits, and a few more.
    const qint64 limit = (answer.size() + 8) * qint64(handheld::ticks(300));
    if ((first & 1) == 0) {
        std::ignore = handheld::QuenbyReader(port).connect(QStringLiteral("ttyS0"), {QStringLiteral("ttyS0")});
        const handheld::QuenbyReader::Download outcome = handheld::QuenbyReader(port).download(
            handheld::QuenbyReader::Destination::DataBox, nullptr,
            listen ? handheld::QuenbyReader::Start::Listen : handheld::QuenbyReader::Start::Wake);
        fuzzing::check(outcome.download.rows.size() <= answer.count('\r') + 1, "no more rows than lines came");
        // The parser alone, on the answer as it came.
        std::ignore = handheld::parseQuenbyDownload(answer);
    } else {
        const handheld::TarrowReader::Download outcome = handheld::TarrowReader(port).download(QStringLiteral("ttyS0"));
        qsizetype bytes = 0;
        for (const QByteArray& barcode : outcome.barcodes) bytes += barcode.size();
        fuzzing::check(bytes <= answer.size(), "no more barcode bytes than came");
    }
    fuzzing::check(clock.now <= limit, "the exchange ends within its time-outs", QString::number(clock.now));
    fuzzing::check(port.state() == handheld::TransferState::Idle, "the port is idle again");
    return 0;
}
