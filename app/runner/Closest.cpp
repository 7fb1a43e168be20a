#include "app/runner/Closest.hpp"

#include <algorithm>
#include <cctype>
#include <set>
#include <utility>

namespace tarmac {

namespace {

// Edit distance in half steps, so that a slip of case ("gamemanager") weighs less than a wrong
// letter.
std::size_t Distance(const std::string& a, const std::string& b) {
  std::vector<std::size_t> previous(b.size() + 1), current(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = 2 * j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = 2 * i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      std::size_t substitute = 2;
      if (a[i - 1] == b[j - 1])
        substitute = 0;
      else if (std::tolower(static_cast<unsigned char>(a[i - 1])) ==
               std::tolower(static_cast<unsigned char>(b[j - 1])))
        substitute = 1;
      current[j] = std::min({previous[j] + 2, current[j - 1] + 2, previous[j - 1] + substitute});
    }
    std::swap(previous, current);
  }
  return previous[b.size()];
}

}  // namespace

std::string ClosestNames(const std::string& wrong, const std::vector<std::string>& names,
                         const std::string& prefix) {
  // A third of the name may be wrong, and at least two letters.
  const std::size_t limit = 2 * std::max<std::size_t>(2, wrong.size() / 3);
  std::vector<std::pair<std::size_t, std::string>> near;
  std::set<std::string> seen;
  for (const std::string& name : names) {
    if (name == wrong || !seen.insert(name).second) continue;
    const std::size_t d = Distance(wrong, name);
    if (d <= limit) near.emplace_back(d, name);
  }
  if (near.empty()) return "";
  std::sort(near.begin(), near.end());
  std::string text = "; closest: ";
  for (std::size_t i = 0; i < near.size() && i < 3; ++i)
    text += (i ? ", " : "") + prefix + near[i].second;
  return text;
}

}  // namespace tarmac
