#include "thermal/ThermalDriver.h"

#include "platform/Application.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "prefs/PrefsFolder.h"
#include "thermal/PrintQueue.h"

namespace ambrel::thermal {

ThermalDriver::ThermalDriver(SpoolOutput::Pause pause) : output_(std::move(pause)) {}

bool ThermalDriver::toLog(const parselabels::ThermalSettings& settings) {
    return platform::sameText(settings.logit, u"Log ('Printlog')");
}

QString ThermalDriver::spoolPath() {
    init::preffolder();
    return init::preffile(QStringLiteral("spool"));
}

QString ThermalDriver::logPath() { return platform::appPath(u"Printlog"); }

platform::Status ThermalDriver::openport(const parselabels::ThermalSettings& settings) {
    state_.reset();
    settings_ = settings;
    logging_ = toLog(settings);
    const platform::Status opened =
        output_.open(logging_ ? SpoolOutput::Place::Log : SpoolOutput::Place::Spool, logging_ ? logPath() : spoolPath(),
                     platform::leadingNumber(settings.Pauselength));
    if (!opened) return opened;
    if (const PrinterLanguage* language = languageOf(settings.make)) state_.emplace(settings_, *language);
    return opened;
}

platform::Status ThermalDriver::closeport() {
    const QString refused = state_ ? state_->refused : QString();
    state_.reset();
    const platform::Status closed = output_.close();
    if (!closed) return closed;
    if (!refused.isEmpty()) return platform::Status::failure(refused);
    return closed;
}

platform::Status ThermalDriver::sendfileprinter(const QString& queue) {
    if (logging_) return platform::Status::success();
    return sendToQueue(spoolPath(), queue);
}

void ThermalDriver::labelStart(const parselabels::ThermalLabelStart& start) {
    if (state_) state_->language.start(*state_, start, output_);
}

void ThermalDriver::text(const parselabels::ThermalText& text) {
    if (state_) state_->language.text(*state_, text, output_);
}

void ThermalDriver::barcode(const parselabels::ThermalBarcode& barcode) {
    if (state_) state_->language.barcode(*state_, barcode, output_);
}

void ThermalDriver::picture(const parselabels::ThermalPicture& picture) {
    if (state_ && state_->language.picture != nullptr) state_->language.picture(*state_, picture, output_);
}

void ThermalDriver::labelEnd(const parselabels::ThermalLabelEnd& end) {
    if (state_) state_->language.end(*state_, end, output_);
}

platform::Status ThermalDriver::print(const parselabels::ThermalSettings& settings, const QByteArrayList& commands) {
    if (platform::Status opened = openport(settings); !opened) return opened;
    for (const QByteArray& command : commands) output_.write(command);
    if (platform::Status closed = closeport(); !closed) return closed;
    return sendfileprinter(settings.gport);
}

}  // namespace ambrel::thermal
