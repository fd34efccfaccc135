#include "data/UpgradeRun.h"

namespace ambrel::databaseutils {

namespace {

bool& upgradeRunning() {
    static bool running = false;
    return running;
}

}  // namespace

UpgradeRun::UpgradeRun() : started_(!upgradeRunning()) {
    if (started_) upgradeRunning() = true;
}

UpgradeRun::~UpgradeRun() {
    if (started_) upgradeRunning() = false;
}

}  // namespace ambrel::databaseutils
