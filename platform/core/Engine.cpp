/*
 * Both calls become trace events through the virtual Emit, told apart by kind.
 */
#include "platform/core/Engine.hpp"

namespace tarmac {

void Engine::Warn(const std::string& text) {
  Emit("warn", "engine", text);
}

void Engine::Log(const std::string& text) {
  Emit("log", "device", text);
}

}  // namespace tarmac
