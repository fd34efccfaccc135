#include "labels/PrintJob.h"

namespace ambrel::parselabels {

PrintJob::PrintJob(JobSettings jobSettings)
    : settings(std::move(jobSettings)),
      thermalout(settings.thermal),
      // A device without a scale draws as a screen does.
      scaler(settings.scale == 0 ? 1 : settings.scale) {}

}  // namespace ambrel::parselabels
