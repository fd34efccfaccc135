// A library of no code of its own: it only makes the precompiled header that others reuse.
