#pragma once

namespace tarmac {

// The program's version, as `tarmac --version` prints it.
extern const char* const kVersion;
// The program, its version and the build it came from, e.g. "tarmac 0.3 (build 4a8fb4c
// RelWithDebInfo)".
extern const char* const kVersionLine;

}  // namespace tarmac
