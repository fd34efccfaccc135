/*
 * Keeps one kind name for the whole process, "Box" at first, which boxKind() reads and
 * setBoxKindForTests() replaces.
 */
#include "ui/common/BoxKind.h"

namespace ambrel::ui {

namespace {

std::string_view& kindInForce() {
    static std::string_view kind = "Box";
    return kind;
}

}  // namespace

std::string_view boxKind() { return kindInForce(); }

// Only the view is kept, so the characters behind it must outlive its use.
void setBoxKindForTests(std::string_view kind) { kindInForce() = kind; }

}  // namespace ambrel::ui
