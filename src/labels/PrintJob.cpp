#include "labels/PrintJob.h"

namespace ambrel::parselabels {

PrintJob::PrintJob(JobSettings jobSettings)
    : settings(std::move(jobSettings)),
      thermalout(settings.thermal),
      // A device without a scale draws as a screen does.
      scaler(settings.scale == 0 ? 1 : settings.scale) {}

void PrintJob::note(const platform::Status& met) {
    if (met.shown()) return;
    if (!met.ok() && outcome.ok()) outcome = platform::Status::failure(met.code(), QString()).after(outcome);
    for (const QString& message : met.messages()) {
        if (!outcome.messages().contains(message)) outcome.note(message);
    }
}

}  // namespace ambrel::parselabels
