/*
 * Gives the pop-up list interface its out-of-line virtual destructor.
 */
#include "prefs/PopupList.h"

namespace ambrel::init {

PopupList::~PopupList() = default;

}  // namespace ambrel::init
