// A shared library without a function, put in the place of one of FFmpeg's where a test needs a
// machine whose FFmpeg cannot be used.
