#pragma once

// The control kinds of this library join those that window tables may name: "CalBlock",
// "RectBox", "crect", "findbox" and "HTMLViewer". Run once at start-up, before the first window that uses them.
namespace ambrel::ui {

void registerCommonControls();

}  // namespace ambrel::ui
