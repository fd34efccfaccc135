#pragma once

#include "labels/LabelServices.h"

#include <QStringList>

namespace ambrel::testing {

// A thermal printer driver that records the commands it is given, each as "kind:fields".
class RecordingThermal final : public parselabels::ThermalPrinter {
public:
    parselabels::ThermalSettings settings() override { return settings_; }
    bool openport() override {
        opened = true;
        return portOpens;
    }
    void closeport() override { commands << QStringLiteral("close"); }
    QString spoolFile() const override { return QStringLiteral("spool"); }
    void sendfileprinter(const QString& file, const QString& queue) override {
        commands << QStringLiteral("send:") + file + u'>' + queue;
        scaleWhileSending = 0;
    }
    void dostart(const QString& fields) override { record(QStringLiteral("start:") + fields); }
    void dotext(const QString& fields) override { record(QStringLiteral("text:") + fields); }
    void dobarcode(const QString& fields) override { record(QStringLiteral("barcode:") + fields); }
    void doprin(const QString& copies) override { record(QStringLiteral("end:") + copies); }

    // What the job saw while it wrote its commands.
    void record(const QString& command) {
        commands << command;
        scales << parselabels::scaler;
    }

    parselabels::ThermalSettings settings_;
    bool portOpens = true;
    bool opened = false;
    QStringList commands;
    QList<double> scales;
    int scaleWhileSending = 0;
};

}  // namespace ambrel::testing
