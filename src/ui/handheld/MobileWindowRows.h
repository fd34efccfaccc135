#pragma once

#include "platform/widgets/ControlSpec.h"

#include <vector>

namespace ambrel::ui {

// The handheld reader window's attributes and controls, in creation order.
const platform::WindowSpec& mobileWindowAttributes();
std::vector<platform::ControlSpec> mobileWindowRows();

}  // namespace ambrel::ui
