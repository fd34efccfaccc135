// Built by the test of the rule that keeps the responder out of the engine folders: with their
// include folders, this include must stop the build.
#include "platform/Responder.h"
