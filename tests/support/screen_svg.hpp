#pragma once

#include <string>
#include <string_view>

#include "terminal_session.hpp"

namespace support {

// The screen as an SVG picture titled `title`: every cell's character in its colours, in the
// shades of the classic sixteen-colour console, and the cursor as an underline. The same screen
// always gives the same bytes. A colour outside that palette throws std::out_of_range.
std::string screen_svg(const TerminalSession& t, std::string_view title);

}  // namespace support
