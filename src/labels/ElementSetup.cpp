#include "labels/ElementSetup.h"

namespace ambrel::parselabels {

ElementSetup& ElementSetups::of(const LayoutLine& fields, const QString& line, double scale) {
    ElementSetup& setup = setups_[&fields];
    // A band read afresh may put another line where an earlier one was.
    if (setup.line != line || setup.scale != scale) setup = ElementSetup{.line = line, .scale = scale};
    return setup;
}

}  // namespace ambrel::parselabels
