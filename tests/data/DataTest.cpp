/*
 * Resets the connection layer around each test, records gateway statements on request, and counts
 * event pump passes with a queued step that queues itself again.
 */
#include "data/DataTest.h"

#include "data/Connections.h"
#include "data/Gateway.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace ambrel::testing {

void DataTest::SetUp() {
    AppTest::SetUp();
    databaseutils::resetConnections();
}

void DataTest::TearDown() {
    databaseutils::resetConnections();
    AppTest::TearDown();
}

void DataTest::traceStatements() {
    databaseutils::setStatementTrace([this](const QString& statement) { traced_.append(statement); });
}

namespace {

void step(std::shared_ptr<int> count, std::shared_ptr<bool> alive, std::function<void(int)> onPump) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [count, alive, onPump] {
            // A step can still be queued when its PumpCounter is gone. The flag is shared with the
            // step, so the last one ends here without calling onPump, whose captured locals may no
            // longer exist.
            if (!*alive) return;
            ++*count;
            if (onPump) onPump(*count);
            step(count, alive, onPump);
        },
        Qt::QueuedConnection);
}

}  // namespace

PumpCounter::PumpCounter(std::function<void(int)> onPump)
    : count_(std::make_shared<int>(0)), alive_(std::make_shared<bool>(true)) {
    step(count_, alive_, std::move(onPump));
}

PumpCounter::~PumpCounter() { *alive_ = false; }

}  // namespace ambrel::testing
