// The tests' precompiled header: the program's common headers and the test framework's.
#pragma once

#include "ProgramHeaders.h"

#include <gtest/gtest.h>
