#pragma once

#include "ui/main/BookingCommands.h"
#include "ui/main/CaptureCommands.h"
#include "ui/main/HandheldCommands.h"
#include "ui/main/ImportCommands.h"
#include "ui/main/LayoutCommands.h"
#include "ui/main/LookupCommands.h"
#include "ui/main/NavigationCommands.h"
#include "ui/main/RecordCommands.h"
#include "ui/main/SettingsCommands.h"
#include "ui/main/SharingConnections.h"

#include <memory>

namespace ambrel::ui {

// The subsystems behind the main window's methods. Each starts as a provider that does nothing;
// a subsystem installs its own at start-up.
struct MainServices {
    std::shared_ptr<NavigationCommands> navigation = std::make_shared<NavigationCommands>();
    std::shared_ptr<BookingCommands> booking = std::make_shared<BookingCommands>();
    std::shared_ptr<RecordCommands> records = std::make_shared<RecordCommands>();
    std::shared_ptr<LayoutCommands> layouts = std::make_shared<LayoutCommands>();
    std::shared_ptr<SharingConnections> sharing = std::make_shared<SharingConnections>();
    std::shared_ptr<LookupCommands> lookup = std::make_shared<LookupCommands>();
    std::shared_ptr<ImportCommands> imports = std::make_shared<ImportCommands>();
    std::shared_ptr<HandheldCommands> handhelds = std::make_shared<HandheldCommands>();
    std::shared_ptr<CaptureCommands> capture = std::make_shared<CaptureCommands>();
    std::shared_ptr<SettingsCommands> settings = std::make_shared<SettingsCommands>();

    static MainServices& current();
    // Back to the providers that do nothing (tests).
    static void reset();
};

}  // namespace ambrel::ui
