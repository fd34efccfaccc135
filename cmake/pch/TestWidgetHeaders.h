// The window tests' precompiled header.
#pragma once

#include "TestHeaders.h"
#include "WidgetHeaders.h"
