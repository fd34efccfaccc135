#pragma once

#include <string_view>

// The kind name of the rollover buttons that the window tables place: the barcode plug-in's
// "Box", which the program registers when it loads the plug-in.
namespace ambrel::ui {

std::string_view boxKind();
// Tests that run without the plug-in name a stand-in kind of their own here.
void setBoxKindForTests(std::string_view kind);

}  // namespace ambrel::ui
