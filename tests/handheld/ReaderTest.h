#pragma once

#include "handheld/ReaderPort.h"
#include "handheld/support/PtyLine.h"
#include "handheld/support/SimulatedReader.h"
#include "support/AppTest.h"

#include <memory>

namespace ambrel::handheld {

// A simulated reader on a pseudo-terminal pair and the handheld port over its line, on the real
// clock (the reader runs in real time).
class ReaderTest : public testing::AppTest {
protected:
    void TearDown() override {
        reader_.reset();
        AppTest::TearDown();
    }

    testing::SimulatedReader& simulate(testing::SimulatedReader::Model model,
                                       testing::SimulatedReader::Behaviour behaviour = {}) {
        reader_ = std::make_unique<testing::SimulatedReader>(model, std::move(behaviour));
        return *reader_;
    }
    // Rows scanned one a few seconds after the other from the test's clock on.
    QList<ScanRow> stampedRows(const QStringList& codes) const {
        QList<ScanRow> rows;
        QDateTime moment = now_.addDays(-1);
        for (const QString& code : codes) {
            rows.append({moment, code});
            moment = moment.addSecs(7);
        }
        return rows;
    }

    testing::PtyLine line_;
    ReaderPort port_{line_, systemClock()};
    std::unique_ptr<testing::SimulatedReader> reader_;
};

}  // namespace ambrel::handheld
