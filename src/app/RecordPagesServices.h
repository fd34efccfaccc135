#pragma once

namespace ambrel::app {

// The record pages' behaviour, with the calls it makes of the booking engine and the internet
// lookup routed through the shell's calls.
void installRecordPagesServices();

}  // namespace ambrel::app
