// The engine folders return outcomes and take decisions from their callers; only the window edge
// shows messages and asks questions. Their targets find this copy ahead of the platform's, so an
// include of the responder in engine code stops the build here.
#error "Engine code must not talk to the operator: return an outcome (platform/Result.h) and let the window edge show it"
