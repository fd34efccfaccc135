#pragma once

#include "platform/Result.h"

#include <QString>

namespace ambrel::app {

// Loads the plug-in (labelcodes::PluginLoader) and makes its controls ("Box") control kinds of the
// same names for window tables, once. Their settings become the widgets' properties, and a click on
// an enabled one is always taken: its MouseDown handler's answer is not asked, MouseUp follows.
platform::Status loadPlugin(const QString& folder);

}  // namespace ambrel::app
