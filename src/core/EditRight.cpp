#include "core/EditRight.h"

#include "core/Init.h"
#include "platform/Responder.h"

namespace ambrel::init {

bool mayEdit() {
    if (userlevel == UserLevel::Reports || userlevel == UserLevel::ReadOnly) return false;
    return !prefsdictionary.boolean(QStringLiteral("readonly"));
}

bool checkEditRight() {
    if (mayEdit()) return true;
    platform::responder().message(QStringLiteral("Your access level does not allow changes to the records"));
    return false;
}

}  // namespace ambrel::init
