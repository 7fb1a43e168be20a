#pragma once
// Suggestions for a mistyped name in a scenario: the known names nearest to it.
#include <string>
#include <vector>

namespace tarmac {

// "; closest: A, B" naming up to three of names nearest to wrong by edit distance (letter case
// counts half), or "" when none is near enough to be a likely typo.
// prefix is written before each suggestion ("GameManager." before a field name).
std::string ClosestNames(const std::string& wrong, const std::vector<std::string>& names,
                         const std::string& prefix = "");

}  // namespace tarmac
