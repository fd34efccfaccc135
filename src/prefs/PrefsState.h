#pragma once

namespace ambrel::init {

// Back to a fresh start for the preference store's own state: the main window holder, the
// installed window and calls, what the last load or save knew of the keyring, and which damaged
// files were told (tests).
void resetPrefsState();

}  // namespace ambrel::init
