// Fitting in a font profile's font: what every cell's stack does in that font.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <wx/image.h>

#include "engine/convert_picture.h"
#include "engine/font_profile.h"
#include "engine/footprint_table.h"
#include "engine/grid_size.h"
#include "engine/image_preparation.h"
#include "engine/paste_target.h"

namespace {

// Each cell of a body: the list indexes of its marks in order.
std::vector<std::vector<int>> Cells(const wxString& body)
{
    std::vector<std::vector<int>> cells;
    for (size_t i = 0; i < body.length(); ++i) {
        if (body.compare(i, 5, wxT("<br/>")) == 0) {
            i += 4;
            continue;
        }
        const int mark = GlyphFootprintIndex(static_cast<wchar_t>(body[i].GetValue()));
        if (mark < 0)
            cells.emplace_back();
        else if (!cells.empty())
            cells.back().push_back(mark);
    }
    return cells;
}

// Dark at the top, light at the bottom, with a dark disc: every amount of ink is asked for.
wxImage Gradient()
{
    wxImage picture(240, 160);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 240; ++x) {
            const int dx = x - 160, dy = y - 90;
            const unsigned char grey = dx * dx + dy * dy < 900 ? 0 : static_cast<unsigned char>(y * 255 / 159);
            picture.SetRGB(x, y, grey, grey, grey);
        }
    return picture;
}

TEST(ProfileFit, EveryStackStaysInItsLineAndWithinWhatThePlaceKeeps)
{
    const wxImage picture = Gradient();
    for (const FontProfileSetting& setting : kFontProfileSettings) {
        for (const PictureReading reading : {PictureReading::Photo, PictureReading::BlackAndWhite}) {
            SCOPED_TRACE(testing::Message() << setting.name << (reading == PictureReading::Photo ? " photo" : " bw"));
            RunSettings settings;
            settings.reading = reading;
            settings.detail = kDetailRange.maximum; // as many marks as help
            settings.threshold = 50;
            settings.fontProfile = setting.id;
            RunObserver quiet;
            const ConversionResult result = ConvertPicture(picture, settings, 1, quiet);
            const MeasuredFontProfile& profile = MeasuredProfile(setting.id);
            const std::vector<std::vector<int>> cells = Cells(result.text);
            ASSERT_FALSE(cells.empty());
            size_t marks = 0;
            for (const std::vector<int>& stack : cells) {
                ASSERT_LE(static_cast<int>(stack.size()), MostMarksOnABase(setting.id));
                std::vector<StackOffset> offsets(stack.size());
                PlaceStack(profile, stack.data(), static_cast<int>(stack.size()), offsets.data());
                for (size_t k = 0; k < stack.size(); ++k) {
                    const MeasuredMark& mark = profile.marks[stack[k]];
                    EXPECT_FALSE(mark.takesWidth) << stack[k];
                    // Never more than 2 px past the line box, above or below.
                    EXPECT_GE(mark.top + offsets[k].y, -2) << stack[k];
                    EXPECT_LE(mark.top + offsets[k].y + mark.height, profile.lineHeight + 2) << stack[k];
                }
                marks += stack.size();
            }
            EXPECT_GT(marks, cells.size()) << "the dark parts get marks";
        }
    }
}

// Pasted into a place with limits, the marks of each line are shared out so that the line
// fits (counted in each of the place's units), where the same art without the limits has
// longer lines; the cells keep marks to the end of the line.
TEST(ProfileFit, EveryLineFitsWhatThePlaceTakes)
{
    wxImage dark(900, 200);
    dark.SetRGB(wxRect(0, 0, 900, 200), 40, 40, 40);
    for (const char* name : {"twitch", "bluesky", "mastodon"}) {
        SCOPED_TRACE(name);
        RunSettings settings;
        settings.reading = PictureReading::Photo;
        settings.detail = kDetailRange.maximum;
        settings.border = false;
        settings.target = *FindPasteTarget(name);
        settings.fontProfile = settings.target.profile;
        RunObserver quiet;
        const ConversionResult fitted = ConvertPicture(dark, settings, 1, quiet);
        ASSERT_EQ(fitted.boxes.overLongLine, -1);
        ASSERT_FALSE(fitted.boxes.lines.empty());
        for (const wxString& line : fitted.boxes.lines) {
            for (int i = 0; i < settings.target.limitCount; ++i)
                EXPECT_LE(MeasureText(line, settings.target.limits[i].unit), settings.target.limits[i].maximum);
            ASSERT_FALSE(line.empty());
            // The last cell has marks too: the line's share was not spent at its start.
            EXPECT_GE(GlyphFootprintIndex(static_cast<wchar_t>(line.Last().GetValue())), 0);
        }

        settings.target = kPasteTargets[0];
        const ConversionResult unlimited = ConvertPicture(dark, settings, 1, quiet);
        const std::vector<std::vector<int>> cells = Cells(unlimited.text);
        const PasteTarget& place = *FindPasteTarget(name);
        bool longer = false;
        for (const wxString& line : GroupIntoBoxes(unlimited.text, place).lines)
            for (int i = 0; i < place.limitCount; ++i)
                longer = longer || MeasureText(line, place.limits[i].unit) > place.limits[i].maximum;
        EXPECT_TRUE(longer) << "without the limits the lines are longer";
    }
}

// In a font that draws the marks of a side on one spot, no stack climbs; in a stacking
// font the dark parts get stacks that do.
TEST(ProfileFit, OverprintingFontsNeverStackUpward)
{
    const wxImage picture = Gradient();
    for (const FontProfileId id : {FontProfileId::Twitch, FontProfileId::Discord}) {
        RunSettings settings;
        settings.reading = PictureReading::Photo;
        settings.detail = kDetailRange.maximum;
        settings.fontProfile = id;
        RunObserver quiet;
        const MeasuredFontProfile& profile = MeasuredProfile(id);
        int highest = 0;
        for (const std::vector<int>& stack : Cells(ConvertPicture(picture, settings, 1, quiet).text)) {
            std::vector<StackOffset> offsets(stack.size());
            PlaceStack(profile, stack.data(), static_cast<int>(stack.size()), offsets.data());
            for (const StackOffset& offset : offsets)
                highest = std::min(highest, offset.y);
        }
        if (id == FontProfileId::Twitch)
            EXPECT_EQ(highest, 0);
        else
            EXPECT_LT(highest, 0);
    }
}

// The cells take the profile's proportions: a piece of the picture drawn as one character
// is as much wider than high as the character's advance is to its line, so a circle stays
// round. The grid's own proportions (without a profile) are far from most fonts'.
TEST(ProfileFit, TheGridKeepsTheAspectOfTheFontsCells)
{
    for (const FontProfileSetting& setting : kFontProfileSettings) {
        const MeasuredFontProfile& profile = MeasuredProfile(setting.id);
        for (const int grid : {180, 150, 121, 90}) {
            SCOPED_TRACE(testing::Message() << setting.name << " grid " << grid);
            PictureSettings settings;
            settings.gridWidth = grid;
            settings.gridHeight = grid;
            settings.fontProfile = setting.id;
            const CellSteps steps = CellStepsFor(settings);
            const double stretch = (profile.advance[0] / steps.horizontal) / (profile.lineHeight / double(steps.vertical));
            EXPECT_NEAR(stretch, 1.0, 0.05);
        }
    }
    PictureSettings plain;
    const CellSteps steps = CellStepsFor(plain);
    const MeasuredFontProfile& discord = MeasuredProfile(FontProfileId::Discord);
    EXPECT_GT(std::abs((discord.advance[0] / steps.horizontal) / (discord.lineHeight / double(steps.vertical)) - 1.0),
              0.3);
}

} // namespace
