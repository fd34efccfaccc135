/*
 * Clamps height and size settings; 0 is replaced by the default first, so it never becomes the
 * minimum.
 */
#include "plugin/SymbolOptions.h"

namespace ambrel::barcodes {

int SymbolOptions::clampHeight(int height) {
    if (height == 0) height = 26;
    if (height <= 1) return 2;
    return height > 200 ? 200 : height;
}

int SymbolOptions::clampSize(int size) {
    if (size == 0) size = 100;
    if (size <= 11) return 10;
    return size > 400 ? 400 : size;
}

}  // namespace ambrel::barcodes
