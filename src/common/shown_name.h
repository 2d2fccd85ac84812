// A file name as messages show it. A name on Linux is any bytes but '/' and NUL; messages
// are UTF-8 text of one line. So the name's valid UTF-8 is kept as it is, and every byte
// that does not belong to a valid UTF-8 character, and every control character (a newline, an
// escape sequence for the terminal), is written "\xFF" (its value in two upper-case hex
// digits). A name that is valid UTF-8 without control characters is shown unchanged.
#pragma once

#include <string>

std::string ShownName(const std::string& name);
