#pragma once
// Text from outside (a stored value, a client's message) made safe to print on one line: no
// newline can forge a line of a listing or a log, no escape byte reaches a terminal.
#include <cstddef>
#include <string>
#include <string_view>

namespace tarmac {

// Quotes, backslashes and control characters escaped (\", \\, \n, \x1b, ...).
std::string EscapedText(std::string_view text);
// The same, cut to about `most` bytes of the original with the size that was cut told.
std::string LogText(std::string_view text, std::size_t most = 200);

}  // namespace tarmac
