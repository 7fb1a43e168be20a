/*
 * Turns the outcomes of a run into a JUnit XML document on a stream. A first pass over the
 * outcomes adds up failures and seconds, because both suite elements carry these totals in their
 * opening tags; a second pass writes one test case per outcome, with a failure element for each
 * that did not pass. File names and failure texts go through the escaper on their way out, while
 * the line attribute is parsed back out of the failure message.
 */
#include "app/runner/ScenarioReport.hpp"

#include <cstdio>

#include "app/runner/Scenario.hpp"

namespace tarmac {

namespace {

// Text for an XML attribute or element: markup escaped, and what XML 1.0 cannot hold at all
// (control characters, bytes that are not UTF-8, from a file name or a typed text) replaced by
// U+FFFD, so that a CI system never gets a report it cannot read.
std::string Xml(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    char c = text[i];
    std::size_t length = Utf8Length(text, i);
    if (length == 0 || (length == 1 && static_cast<unsigned char>(c) < 0x20 && c != '\t' &&
                        c != '\n' && c != '\r')) {
      out += "\xEF\xBF\xBD";
      // A length of 0 means no character could be read here, so one byte is dropped and reading
      // resumes at the next; without this step the loop would never advance.
      i += length == 0 ? 1 : length;
      continue;
    }
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      // Raw line breaks and tabs in an attribute value reach the reader of the XML as spaces, so
      // they are written as character references.
      case '\n':
        out += "&#10;";
        break;
      case '\r':
        out += "&#13;";
        break;
      case '\t':
        out += "&#9;";
        break;
      default:
        out.append(text, i, length);
    }
    i += length;
  }
  return out;
}

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", seconds);
  return text;
}

// The line a failure names after its file ("FILE:12: ..."), or "".
std::string LineOf(const FileOutcome& outcome) {
  const std::string prefix = outcome.file + ":";
  // For the file a/b.txt, "a/b.txt:12: expected 2" gives "12", while "a/b.txt: cannot open" gives
  // "" because no digit follows the prefix.
  if (outcome.failure.rfind(prefix, 0) != 0) return {};
  std::size_t end = prefix.size();
  while (end < outcome.failure.size() && outcome.failure[end] >= '0' && outcome.failure[end] <= '9')
    ++end;
  if (end == prefix.size() || end >= outcome.failure.size() || outcome.failure[end] != ':')
    return {};
  return outcome.failure.substr(prefix.size(), end - prefix.size());
}

}  // namespace

void WriteJUnitReport(std::ostream& out, const std::vector<FileOutcome>& outcomes) {
  std::size_t failures = 0;
  double seconds = 0;
  for (const FileOutcome& o : outcomes) {
    failures += o.passed ? 0 : 1;
    seconds += o.seconds;
  }
  std::string counts = " tests=\"" + std::to_string(outcomes.size()) + "\" failures=\"" +
                       std::to_string(failures) + "\" errors=\"0\" skipped=\"0\" time=\"" +
                       Seconds(seconds) + "\"";
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<testsuites name=\"tarmac run\"" << counts << ">\n"
      << "  <testsuite name=\"scenarios\"" << counts << ">\n";
  for (const FileOutcome& o : outcomes) {
    std::string line = o.passed ? "" : LineOf(o);
    std::size_t slash = o.file.rfind('/');
    // The folder serves as the class name: "runs/city/a.txt" gives "runs/city", and a bare "a.txt"
    // gives ".".
    std::string folder = slash == std::string::npos ? "." : o.file.substr(0, slash);
    out << "    <testcase name=\"" << Xml(o.file) << "\" classname=\"" << Xml(folder)
        << "\" file=\"" << Xml(o.file) << "\"" << (line.empty() ? "" : " line=\"" + line + "\"")
        << " time=\"" << Seconds(o.seconds) << "\"";
    if (o.passed) {
      out << "/>\n";
      continue;
    }
    out << ">\n      <failure message=\"" << Xml(o.failure) << "\" type=\"failure\">"
        << Xml(o.failure) << "</failure>\n    </testcase>\n";
  }
  out << "  </testsuite>\n</testsuites>\n";
}

}  // namespace tarmac
