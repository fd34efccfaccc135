#pragma once

#include "platform/widgets/ControlSpec.h"

#include <optional>
#include <string_view>
#include <vector>

namespace ambrel::ui {

// The handheld reader window's attributes and controls, in creation order.
const platform::WindowSpec& mobileWindowAttributes();
std::vector<platform::ControlSpec> mobileWindowRows();
// The row that a member of Box2 or ScreenText made at run time takes: the hidden "Clear" button,
// the empty instruction line.
std::optional<platform::ControlSpec> mobileArrayTemplate(std::string_view array);

}  // namespace ambrel::ui
