#pragma once

#include "platform/Application.h"
#include "support/AppTest.h"
#include "support/QtPrinters.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace ambrel::testing {

// The fixture of the database tests: AppTest with no shared connection, the built-in server
// client and no statement watcher, before and after each test.
class DataTest : public AppTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts recording the statements that pass the gateway.
    void traceStatements();
    QStringList traced_;
};

// Drives the event pump count: each pass of the pump runs one queued step, which queues the next.
// `onPump` runs at every step with the number of passes so far.
class PumpCounter {
public:
    explicit PumpCounter(std::function<void(int)> onPump = {});
    ~PumpCounter();
    int count() const { return *count_; }

private:
    std::shared_ptr<int> count_;
    std::shared_ptr<bool> alive_;
};

}  // namespace ambrel::testing
