/*
 * Turns the values of --crop and --rotate into a PictureFrame, and checks a crop against the
 * picture once its size is known. ReadCrop walks the value with ReadDigits and ReadMark, which
 * share one position that each moves forward, so the parse stops at the first missing piece.
 * Ranges are checked only once the shape is right. Each reader returns an empty string on success
 * and leaves the frame untouched on failure.
 */
#include "cli/frame_options.h"

#include <cerrno>
#include <cstdlib>

#include "common/shown_name.h"

namespace {

// The largest side or offset a crop may name: the sum of an offset and a side still fits
// an int.
constexpr long kMaxCropNumber = 999999999;

// Reads decimal digits at `at` into `number`, moving `at` past them; false when there are
// none. A number past kMaxCropNumber reads as kMaxCropNumber + 1.
bool ReadDigits(const std::string& text, size_t& at, long& number)
{
    const size_t start = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9')
        ++at;
    // An empty run of digits, as in "x100+0+0", fails the whole rectangle.
    if (at == start)
        return false;
    // errno is cleared so that an ERANGE left over from an earlier call is not taken for this
    // call's overflow.
    errno = 0;
    const long long parsed = std::strtoll(text.substr(start, at - start).c_str(), nullptr, 10);
    // Clamping to one past the limit lets ReadCrop report an overlong number, such as 12345678901,
    // as out of range rather than as malformed.
    number = errno == ERANGE || parsed > kMaxCropNumber ? kMaxCropNumber + 1 : static_cast<long>(parsed);
    return true;
}

// Consumes `mark` only when it is the next character, so a failed try for 'x' leaves `at` in place
// for the 'X' try.
bool ReadMark(const std::string& text, size_t& at, char mark)
{
    if (at >= text.size() || text[at] != mark)
        return false;
    ++at;
    return true;
}

// Writes the crop back in the WxH+X+Y form that the option takes, for messages.
std::string CropText(const wxRect& crop)
{
    return std::to_string(crop.width) + "x" + std::to_string(crop.height) + "+" + std::to_string(crop.x) + "+" +
           std::to_string(crop.y);
}

} // namespace

std::string ReadCrop(const std::string& option, const std::string& value, PictureFrame& frame)
{
    long width = 0, height = 0, x = 0, y = 0;
    size_t at = 0;
    // The && chain stops at the first failed piece. A minus sign is not a digit, so 10x10+-5+0
    // reads as malformed, and trailing text fails the last test.
    const bool wellFormed = ReadDigits(value, at, width) && (ReadMark(value, at, 'x') || ReadMark(value, at, 'X')) &&
                            ReadDigits(value, at, height) && ReadMark(value, at, '+') && ReadDigits(value, at, x) &&
                            ReadMark(value, at, '+') && ReadDigits(value, at, y) && at == value.size();
    if (!wellFormed)
        return option + ": '" + ShownName(value) +
               "' is not a rectangle (expected WxH+X+Y in pixels, as 200x100+40+20)";
    const std::string range = std::to_string(kMaxCropNumber);
    // A zero side passes the shape test and is refused here.
    if (width < 1 || height < 1 || width > kMaxCropNumber || height > kMaxCropNumber)
        return option + ": " + value + " has a side out of range 1.." + range;
    if (x > kMaxCropNumber || y > kMaxCropNumber)
        return option + ": " + value + " has an offset out of range 0.." + range;
    // The casts cannot truncate, because every number is at most kMaxCropNumber by now.
    frame.crop = wxRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width), static_cast<int>(height));
    return std::string();
}

std::string ReadRotation(const std::string& option, const std::string& value, PictureFrame& frame)
{
    // Only the exact decimal text matches, so 0, 360 or 090 are refused.
    for (int turns = 1; turns < 4; ++turns) {
        if (value == std::to_string(turns * 90)) {
            frame.quarterTurns = turns;
            return std::string();
        }
    }
    return option + ": '" + ShownName(value) + "' is not a turn (expected 90, 180 or 270)";
}

std::string CropProblem(const wxSize& picture, const PictureFrame& frame)
{
    // An empty crop means none was asked for. Otherwise the crop passes if it shares a pixel with
    // the picture placed at the origin: for a 100 x 50 picture, 10x10+100+0 starts just past the
    // right edge and fails.
    if (frame.crop.IsEmpty() || wxRect(picture).Intersects(frame.crop))
        return std::string();
    return "--crop: " + CropText(frame.crop) + " lies outside the picture (" + std::to_string(picture.x) + " x " +
           std::to_string(picture.y) + " pixels)";
}
