/*
 * Holds the one ShellCalls that the program shares, made on first use.
 */
#include "app/ShellCalls.h"

namespace ambrel::app {

ShellCalls& shellCalls() {
    static ShellCalls calls;
    return calls;
}

void resetShellCalls() { shellCalls() = ShellCalls(); }

}  // namespace ambrel::app
