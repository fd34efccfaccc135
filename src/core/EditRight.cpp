/*
 * Decides from user level and settings whether records may be changed; each function builds on the
 * one before, so a rule added to mayEdit() reaches all three.
 */
#include "core/EditRight.h"

#include "core/Init.h"
#include "platform/Responder.h"

namespace ambrel::init {

bool mayEdit() {
    if (userlevel == UserLevel::Reports || userlevel == UserLevel::ReadOnly) return false;
    return !prefsdictionary.boolean(QStringLiteral("readonly"));
}

platform::Status editRight() {
    if (mayEdit()) return platform::Status::success();
    return platform::Status::failure(platform::Code::Refused,
                                     QStringLiteral("Your access level does not allow changes to the records"));
}

bool checkEditRight() {
    // Asked once and kept, so that message and answer come from the same outcome.
    const platform::Status allowed = editRight();
    platform::tell(allowed);
    return allowed.ok();
}

}  // namespace ambrel::init
