#pragma once
// The JUnit XML report of `tarmac run --junit FILE`: one test case per scenario file, a failed
// one with its message and the file and line it names, as CI systems read it.
#include <ostream>
#include <string>
#include <vector>

namespace tarmac {

struct FileOutcome {
  std::string file;
  bool passed = true;
  // "FILE:LINE: expected ..., found ..." (or "FILE: ..." when no line is at fault).
  std::string failure;
  // Wall-clock seconds the file took.
  double seconds = 0;
};

void WriteJUnitReport(std::ostream& out, const std::vector<FileOutcome>& outcomes);

}  // namespace tarmac
