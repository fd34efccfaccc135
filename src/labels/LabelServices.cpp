/*
 * Keeps the single set of providers that the label engine calls, built at first use with defaults
 * that give nothing.
 */
#include "labels/LabelServices.h"

#include "labels/DetachedWindow.h"

namespace ambrel::parselabels {

RecordServices::~RecordServices() = default;
QString RecordServices::calcdepreciation(const platform::RecordSet*) { return {}; }
QImage RecordServices::attachedPicture(const platform::RecordSet&, platform::Database&) { return {}; }

ThermalSink::~ThermalSink() = default;
LayoutDesigner::~LayoutDesigner() = default;

LabelServices::LabelServices() : window(std::make_shared<DetachedWindow>()) {}

LabelServices& LabelServices::current() {
    static LabelServices services;
    return services;
}

// Assigns into the same object, so a reference to it stays valid, but one taken earlier from
// window() or records() may not.
void LabelServices::reset() { current() = LabelServices(); }

WindowLink& window() { return *LabelServices::current().window; }
RecordServices& records() { return *LabelServices::current().records; }
ThermalPrinter* thermal() { return LabelServices::current().thermal.get(); }

}  // namespace ambrel::parselabels
