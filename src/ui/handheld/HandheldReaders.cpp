#include "ui/handheld/HandheldReaders.h"

#include "prefs/SettingsHooks.h"
#include "ui/handheld/HandheldPort.h"
#include "ui/handheld/ReaderBatch.h"
#include "ui/handheld/mobilewindow.h"
#include "ui/main/BookingScreenCalls.h"
#include "ui/main/HandheldCommands.h"
#include "ui/main/MainServices.h"
#include "ui/settings/HandheldPorts.h"

#include <memory>

namespace ambrel::ui {

namespace {

class ReaderCommands final : public HandheldCommands {
public:
    // With no file, the batch processing asks the operator for one.
    void updatecounts(MainWindow&) override { readerBatch().updatecounts({}); }
    void removecounts(MainWindow&) override { readerBatch().removecounts({}); }
    void checkcomponents(MainWindow&) override { readerBatch().checkcomponents({}); }
    void initkeycodes(MainWindow&) override { handheldport::initkeycodes(); }
    void serialport(MainWindow&) override { handheldport::serialport(); }
    // Counts the listed ports and uses none: kept for any caller that wants the system asked.
    void portload(MainWindow&) override { std::ignore = handheld::serialPortNames().size(); }
};

}  // namespace

void installHandheldReaders() {
    bookingScreenCalls().mobilewindow = []() -> platform::Window& { return mobilewindow::instance(); };
    MainServices::current().handhelds = std::make_shared<ReaderCommands>();
    init::settingsHooks().downloadquenby = &handheldport::downloadquenby;
}

}  // namespace ambrel::ui
