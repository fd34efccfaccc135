#pragma once

#include <string_view>

namespace ambrel::ui {

// The kind of the rollover buttons that the window tables place: the barcode plug-in's "Box",
// a kind once the program has loaded the plug-in.
inline constexpr std::string_view kBoxKind = "Box";

}  // namespace ambrel::ui
