#include "plugin/GlyphSet.h"

namespace ambrel::barcodes {

GlyphSet GlyphSet::twoWidth(int ratio) {
    // Narrow bar 130 and narrow space 128 are two units each.
    switch (twoWidthRow(ratio)) {
        case 0:  // 2 : 1
            return {{"\x82", "\x82\x82"}, {"\x80", "\x80\x80"}};
        case 1:  // 3 : 1
            return {{"\x82", "\x82\x82\x82"}, {"\x80", "\x80\x80\x80"}};
        default:  // 5 and 2: 140 and 129, five units (2.5 : 1)
            return {{"\x82", "\x8c"}, {"\x80", "\x81"}};
    }
}

}  // namespace ambrel::barcodes
