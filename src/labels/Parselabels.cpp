#include "labels/Parselabels.h"

namespace ambrel::parselabels {

// Assigned in place, so the references bound to the members of globals stay valid.
void resetState() { globals = Globals(); }

}  // namespace ambrel::parselabels
