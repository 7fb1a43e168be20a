#pragma once

namespace tarmac {

// The program's version, as `tarmac --version` prints it.
extern const char* const kVersion;

}  // namespace tarmac
