#pragma once

#include "platform/Result.h"

// The credentials file "AMdbasep.prf": the remembered database user name on line 1 and an empty
// line 2. The password that goes with it lives in the keyring, never in the file.
namespace ambrel::init {

// Reads the remembered user name and takes its password from the keyring. A file of an earlier
// version that still holds the password on line 2 gives that password, which moves into the
// keyring; the file is rewritten without it only once the keyring holds it (without a keyring the
// file stays as it is). A missing or unreadable file leaves datastore::dbusername and dbpassword
// as they were.
void readdbasecredentials();

// Remembers datastore::dbusername in the file and datastore::dbpassword in the keyring (the
// connection dialog's "Remember User and Password (Auto Logon)"). Without a keyring service the
// password is not remembered (the failure says so) and the operator is asked again at the next
// start.
platform::Status savedbasecredentials();

}  // namespace ambrel::init
