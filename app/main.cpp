/*
 * Passes the arguments to RunCommandLine; its result is the exit status.
 */
#include "app/Commands.hpp"

int main(int argc, char** argv) {
  return tarmac::RunCommandLine(argc, argv);
}
