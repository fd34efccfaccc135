#pragma once

#include "data/BusyMessage.h"

#include <QStringList>

namespace ambrel::testing {

// A busy window that records what it is asked to show.
class RecordingBusyWindow final : public databaseutils::BusyMessage {
public:
    void show(const QString& text) override {
        shown << text;
        open = true;
    }
    void setText(const QString& text) override { texts << text; }
    void close() override {
        ++closed;
        open = false;
    }
    void showBriefly(const QString& text) override { texts << text; }

    QStringList shown;
    QStringList texts;
    int closed = 0;
    bool open = false;
};

}  // namespace ambrel::testing
