#include "app/Version.hpp"

// The build's commit and type, given by CMake; "unknown" when built outside a checkout.
#ifndef TARMAC_BUILD_ID
#define TARMAC_BUILD_ID "unknown"
#endif

namespace tarmac {

const char* const kVersion = "0.3";

const char* const kVersionLine = "tarmac 0.3 (build " TARMAC_BUILD_ID ")";

}  // namespace tarmac
