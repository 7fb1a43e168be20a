#pragma once
// The whole game as the engine sees it: every component class of the engine and of each mode, and
// the process-wide values. Only app/ knows every mode, so the list lives here.
#include "platform/core/ComponentRegistry.hpp"

namespace tarmac {

// Built once and shared read-only by every game of the process.
const ComponentRegistry& GameComponents();

}  // namespace tarmac
