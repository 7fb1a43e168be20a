#include "app/Version.hpp"

namespace tarmac {

const char* const kVersion = "0.2";

}  // namespace tarmac
