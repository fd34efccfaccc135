#pragma once

#include "core/RecordWords.h"

namespace ambrel::navigation {

// The record words of a new installation, for the tests of the menus and captions.
inline const init::RecordWords kDefault =
    init::RecordWords::of(QStringLiteral("item"), QStringLiteral("user"), QStringLiteral("location"));

}  // namespace ambrel::navigation
