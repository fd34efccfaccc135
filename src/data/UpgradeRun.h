#pragma once

namespace ambrel::databaseutils {

// Keeps a second upgrade command from starting while one runs (the event loop runs meanwhile).
class UpgradeRun {
public:
    UpgradeRun();
    ~UpgradeRun();
    UpgradeRun(const UpgradeRun&) = delete;
    UpgradeRun& operator=(const UpgradeRun&) = delete;
    // False when another command was already running: this one must not go on.
    bool started() const { return started_; }

private:
    bool started_;
};

}  // namespace ambrel::databaseutils
