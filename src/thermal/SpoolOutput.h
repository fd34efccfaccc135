#pragma once

#include "platform/Result.h"
#include "thermal/PrinterLanguage.h"

#include <QFile>
#include <QString>

#include <functional>
#include <memory>

namespace ambrel::thermal {

// Where the commands of one print go: the spool file, made anew for the print, or the print log,
// to which they are appended once the print is sent (a print that is called off leaves the log as
// it was). Every write is followed by the pause the settings ask for. A write that fails is kept
// and told when the output closes, once.
class SpoolOutput : public CommandWriter {
public:
    enum class Place { Spool, Log };

    // Waits the given milliseconds after a write (the event loop waits too, as the printer asks).
    using Pause = std::function<void(int milliseconds)>;
    explicit SpoolOutput(Pause pause = {});

    platform::Status open(Place place, const QString& path, double pauseTicks);
    void write(QByteArrayView command) override;
    platform::Status close();
    bool isOpen() const { return file_.isOpen(); }
    // The print log: what the print wrote, after what the log holds; nothing again afterwards.
    platform::Status appendToLog();

private:
    void flush();
    void writeOut(QByteArrayView bytes);

    Pause pause_;
    // Commands not yet in the file: it takes them in large writes.
    std::unique_ptr<char[]> buffer_;
    qsizetype buffered_ = 0;
    QFile file_;
    // The log's commands, until the print is sent.
    QByteArray held_;
    bool writing_ = false;  // open, and no write has failed
    Place place_ = Place::Spool;
    int pauseMilliseconds_ = 0;
    QString failure_;
};

}  // namespace ambrel::thermal
