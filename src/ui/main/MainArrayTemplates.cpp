/*
 * Finds the control row that serves as the template of a control array. A fixed table gives the
 * member chosen for the array, and the control groups are then searched for that member's row,
 * which is returned as a copy.
 */
#include "ui/main/MainTables.h"

#include <algorithm>
#include <iterator>

namespace ambrel::ui {

namespace {

// The member whose row serves each array as its template.
struct ArrayTemplate {
    std::string_view array;
    int member;
};
constexpr ArrayTemplate kTemplates[] = {
    {"Canvas10", 1},     {"ScreenText", 3},   {"copycat", 3},    {"CalBlock1", 0},  {"Box4", 22},
    {"Box3", 7},         {"startlabel", 9},   {"reportfind", 0}, {"labstart", 3},   {"Margins", 0},
    {"reportedit", 10},  {"BevelButton1", 0}, {"Box5", 4},       {"Itemfield", 0},  {"Fieldlabel", 0},
    {"PopupArrow1", 0},  {"itemcover", 3},    {"Box2", 7},       {"Userfield", 90}, {"Box1", 20},
    {"Fieldlabel1", 24},
};

}  // namespace

std::optional<platform::ControlSpec> arrayTemplate(std::string_view array) {
    const auto* found = std::find_if(std::begin(kTemplates), std::end(kTemplates),
                                     [array](const ArrayTemplate& entry) { return entry.array == array; });
    if (found == std::end(kTemplates)) return std::nullopt;
    for (const Rows& group : mainControlGroups()) {
        for (const platform::ControlSpec& row : group) {
            // Name and index must both match: for Box4 only the row with index 22 will do. If no
            // group holds it, the result is empty, as for an array not in the table.
            if (row.name == array && row.index == found->member) return row;
        }
    }
    return std::nullopt;
}

}  // namespace ambrel::ui
