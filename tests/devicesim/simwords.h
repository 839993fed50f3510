// The words of the server's answers in the language a request asks for
// (X-Zr-Lang, PROTOCOL.md): a service and a device word their `info` for the
// user, who reads it in a toast as it came. "zh..." asks for Chinese; any
// other language, or a text not in the table (a scripted fault's own words),
// keeps the English it was written in.
#pragma once

#include <string>

namespace sim {

std::string wordsFor(const std::string& info, const std::string& language);

} // namespace sim
