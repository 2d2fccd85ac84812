// Measures where each combining mark of the footprint table puts its ink in the fonts of the
// font profiles, as HarfBuzz shapes it and cairo draws it, and writes the tables that the
// engine compiles in (src/engine/font_profile_tables.cpp).
//
//   measure_footprints --fonts DIR --out FILE     writes the tables
//   measure_footprints --fonts DIR --check FILE   exit 1 when FILE differs from what it would write
//   measure_footprints --fonts DIR --report       a readable summary, with how well the
//                                                 stacking model predicts real stacks
//
// Only the fonts below DIR take part, so the tables do not depend on the machine's fonts.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/font_profile.h"
#include "engine/footprint_table.h"
#include "engine/run_settings.h"
#include "glyph_raster.h"

namespace {

// Room around the line box for marks that reach past it.
constexpr int kMarginX = 24;
constexpr int kMarginY = 48;

std::string Utf8(char32_t c)
{
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

FontSetting SettingOf(const FontProfileSetting& profile)
{
    return FontSetting{profile.family, profile.sizePx, profile.lineHeightPx};
}

// A patch of ink, cut to the pixels that have any.
struct InkBox {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<uint8_t> ink;
};

InkBox Crop(const GlyphRaster& raster)
{
    int x0 = raster.width, y0 = raster.height, x1 = -1, y1 = -1;
    for (int y = 0; y < raster.height; ++y)
        for (int x = 0; x < raster.width; ++x)
            if (raster.At(x, y) > 0) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    InkBox box;
    if (x1 < 0)
        return box;
    box.left = x0 - kMarginX;
    box.top = y0 - kMarginY;
    box.width = x1 - x0 + 1;
    box.height = y1 - y0 + 1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            box.ink.push_back(raster.At(x, y));
    return box;
}

class Measurer {
public:
    Measurer(const GlyphDrawer& drawer, const FontProfileSetting& profile)
        : m_drawer(drawer), m_font(SettingOf(profile))
    {
    }

    // The ink of glyph `index` of `text` alone, placed where shaping puts it in the whole text.
    InkBox GlyphInk(const std::string& text, int index) const
    {
        return Crop(m_drawer.DrawGlyph(m_font, text, index, kMarginX, kMarginY, 2 * kMarginX + 64, 2 * kMarginY + 64));
    }
    GlyphPlace Place(const std::string& text, int index) const { return m_drawer.PlaceGlyph(m_font, text, index); }
    // Where the `occurrence`-th glyph `glyph` of the shaped text lands (shaping sorts marks
    // by class, so the glyph index need not be the character's).
    GlyphPlace PlaceOf(const std::string& text, unsigned glyph, int occurrence) const
    {
        for (const GlyphPlace& place : m_drawer.PlaceGlyphs(m_font, text)) {
            if (place.glyph == glyph && occurrence-- == 0)
                return place;
        }
        return GlyphPlace();
    }
    LineGeometry Geometry(const std::string& text) const { return m_drawer.Measure(m_font, text); }

private:
    const GlyphDrawer& m_drawer;
    FontSetting m_font;
};

MarkSide SideOf(const InkBox& ink, double baseline, double xHeightTop)
{
    if (ink.width == 0)
        return MarkSide::None;
    const double middle = ink.top + ink.height / 2.0;
    if (ink.top + ink.height <= xHeightTop + 1 || middle < xHeightTop)
        return MarkSide::Above;
    if (ink.top >= baseline - 1 || middle > baseline)
        return MarkSide::Below;
    return MarkSide::Through;
}

struct ProfileMeasure {
    FontProfileSetting setting;
    double advance[4] = {};
    double baseline = 0;
    InkBox base;
    InkBox marks[kFootprintCount];
    MarkSide sides[kFootprintCount] = {};
    bool takesWidth[kFootprintCount] = {};
    // Where mark b sits when it follows mark a, against where it sits on the base alone.
    int shiftX[kFootprintCount][kFootprintCount] = {};
    int shiftY[kFootprintCount][kFootprintCount] = {};
};

ProfileMeasure MeasureProfile(const GlyphDrawer& drawer, const FontProfileSetting& setting)
{
    Measurer measurer(drawer, setting);
    ProfileMeasure m;
    m.setting = setting;
    for (int i = 0; i < 4; ++i)
        m.advance[i] = measurer.Geometry(Utf8(static_cast<char32_t>(kFillChoices[i].character))).advance;
    const LineGeometry line = measurer.Geometry(".");
    m.baseline = std::round(line.baseline);
    m.base = measurer.GlyphInk(".", 0);
    const InkBox x = measurer.GlyphInk("x", 0);
    for (int i = 0; i < kFootprintCount; ++i) {
        const std::string mark = Utf8(static_cast<char32_t>(GlyphFootprintMark(i)));
        m.marks[i] = measurer.GlyphInk("." + mark, 1);
        m.sides[i] = SideOf(m.marks[i], m.baseline, x.top);
        m.takesWidth[i] = std::fabs(measurer.Place("." + mark, 1).advance) >= 0.5;
    }
    for (int a = 0; a < kFootprintCount; ++a) {
        const std::string first = Utf8(static_cast<char32_t>(GlyphFootprintMark(a)));
        for (int b = 0; b < kFootprintCount; ++b) {
            const std::string second = Utf8(static_cast<char32_t>(GlyphFootprintMark(b)));
            const GlyphPlace alone = measurer.Place("." + second, 1);
            const GlyphPlace after = measurer.PlaceOf("." + first + second, alone.glyph, a == b ? 1 : 0);
            m.shiftX[a][b] = static_cast<int>(std::lround(after.x - alone.x));
            m.shiftY[a][b] = static_cast<int>(std::lround(after.y - alone.y));
        }
    }
    return m;
}

const char* SideName(MarkSide side)
{
    switch (side) {
    case MarkSide::Above: return "MarkSide::Above";
    case MarkSide::Below: return "MarkSide::Below";
    case MarkSide::Through: return "MarkSide::Through";
    case MarkSide::None: break;
    }
    return "MarkSide::None";
}

void WriteInk(std::ostream& out, const std::string& name, const InkBox& box)
{
    out << "const uint8_t " << name << "[] = {";
    for (size_t i = 0; i < box.ink.size(); ++i)
        out << (i % 24 == 0 ? "\n    " : " ") << static_cast<int>(box.ink[i]) << ",";
    if (box.ink.empty())
        out << "0";
    out << "\n};\n";
}

void WriteShifts(std::ostream& out, const int (&shifts)[kFootprintCount][kFootprintCount])
{
    out << "     {";
    for (int a = 0; a < kFootprintCount; ++a) {
        out << (a == 0 ? "{" : "\n      {");
        for (int b = 0; b < kFootprintCount; ++b)
            out << shifts[a][b] << (b + 1 < kFootprintCount ? ", " : "}");
        out << (a + 1 < kFootprintCount ? "," : "}");
    }
}

std::string Tables(const std::vector<ProfileMeasure>& profiles)
{
    std::ostringstream out;
    out << "// Written by tools/footprints/measure_footprints from the fonts of the profiles; do not edit.\n"
           "#include \"engine/font_profile.h\"\n\n#include <stdexcept>\n\nnamespace {\n\n";
    for (const ProfileMeasure& p : profiles) {
        const std::string prefix = std::string("k_") + p.setting.name;
        WriteInk(out, prefix + "_base", p.base);
        for (int i = 0; i < kFootprintCount; ++i)
            WriteInk(out, prefix + "_" + std::to_string(i), p.marks[i]);
        out << "\n";
    }
    out << "const MeasuredFontProfile kMeasured[kFontProfileCount] = {\n";
    for (const ProfileMeasure& p : profiles) {
        const std::string prefix = std::string("k_") + p.setting.name;
        char advances[160];
        std::snprintf(advances, sizeof advances, "{%.4f, %.4f, %.4f, %.4f}", p.advance[0], p.advance[1], p.advance[2],
                      p.advance[3]);
        out << "    {FontProfileId::" << static_cast<char>(std::toupper(p.setting.name[0])) << (p.setting.name + 1)
            << ", " << advances << ", " << p.baseline << ", " << p.setting.lineHeightPx << ",\n     " << p.base.left
            << ", " << p.base.top << ", " << p.base.width << ", " << p.base.height << ", " << prefix << "_base,\n     {\n";
        for (int i = 0; i < kFootprintCount; ++i) {
            const InkBox& b = p.marks[i];
            out << "         {" << SideName(p.sides[i]) << ", " << b.left << ", " << b.top << ", " << b.width << ", "
                << b.height << ", " << prefix << "_" << i << ", " << (p.takesWidth[i] ? "true" : "false") << "},\n";
        }
        out << "     },\n";
        WriteShifts(out, p.shiftX);
        out << ",\n";
        WriteShifts(out, p.shiftY);
        out << "},\n";
    }
    out << "};\n\n} // namespace\n\n"
           "const MeasuredFontProfile& MeasuredProfile(FontProfileId id)\n{\n"
           "    for (const MeasuredFontProfile& profile : kMeasured)\n"
           "        if (profile.id == id)\n"
           "            return profile;\n"
           "    throw std::out_of_range(\"no measured font profile\");\n}\n";
    return out.str();
}

std::string Hex(int codePoint)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04X", codePoint);
    return text;
}

// How well "a mark follows the mark before it on its side by that mark's shift" predicts
// where shaping really puts the marks of random stacks: the mean and largest distance in pixels.
void ReportStackModel(const GlyphDrawer& drawer, const ProfileMeasure& m)
{
    Measurer measurer(drawer, m.setting);
    std::mt19937 random(7);
    double total = 0, largest = 0;
    int count = 0;
    std::string worst; // the stack of the largest error, its marks in the order placed
    for (int trial = 0; trial < 60; ++trial) {
        const int depth = 2 + static_cast<int>(random() % 5);
        std::string text = ".";
        std::vector<int> stack;
        for (int k = 0; k < depth; ++k) {
            const int mark = static_cast<int>(random() % kFootprintCount);
            stack.push_back(mark);
            text += Utf8(static_cast<char32_t>(GlyphFootprintMark(mark)));
        }
        // Shaping sorts the marks by class (stably): the model places them in that order.
        std::stable_sort(stack.begin(), stack.end(), [](int a, int b) { return CombiningClass(a) < CombiningClass(b); });
        std::vector<int> offsetX(depth, 0), offsetY(depth, 0);
        std::vector<int> seen(kFootprintCount, 0);
        for (int k = 0; k < depth; ++k) {
            const int mark = stack[k];
            const int occurrence = seen[mark]++;
            if (m.sides[mark] == MarkSide::None)
                continue;
            for (int j = k - 1; j >= 0; --j) {
                if (m.sides[stack[j]] != m.sides[mark] ||
                    (m.shiftX[stack[j]][mark] == 0 && m.shiftY[stack[j]][mark] == 0))
                    continue;
                offsetX[k] = offsetX[j] + m.shiftX[stack[j]][mark];
                offsetY[k] = offsetY[j] + m.shiftY[stack[j]][mark];
                break;
            }
            const GlyphPlace alone = measurer.Place("." + Utf8(static_cast<char32_t>(GlyphFootprintMark(mark))), 1);
            const GlyphPlace real = measurer.PlaceOf(text, alone.glyph, occurrence);
            const double distance = std::hypot(real.x - (alone.x + offsetX[k]), real.y - (alone.y + offsetY[k]));
            total += distance;
            if (distance > largest) {
                largest = distance;
                worst.clear();
                for (int j = 0; j < depth; ++j)
                    worst += (j == k ? " [U+" : " U+") + Hex(GlyphFootprintMark(stack[j])) + (j == k ? "]" : "");
            }
            ++count;
        }
    }
    std::printf("  stacking model on 60 random stacks: mean error %.2f px, largest %.2f px\n", total / count, largest);
    if (largest > 0)
        std::printf("  largest on the stack%s\n", worst.c_str());
}

void Report(const GlyphDrawer& drawer, const ProfileMeasure& m)
{
    std::printf("%s: %s %.0f px, lines %d px, advance %.2f (nbsp %.2f, minus %.2f, comma %.2f), baseline %.0f\n",
                m.setting.name, m.setting.family, m.setting.sizePx, m.setting.lineHeightPx, m.advance[0], m.advance[1],
                m.advance[2], m.advance[3], m.baseline);
    for (int i = 0; i < kFootprintCount; ++i) {
        const InkBox& b = m.marks[i];
        std::printf("  U+%04X %-8s box x %3d..%3d y %3d..%3d  itself on itself (%d, %d)%s\n",
                    static_cast<unsigned>(GlyphFootprintMark(i)), SideName(m.sides[i]) + 10, b.left,
                    b.left + b.width - 1, b.top, b.top + b.height - 1, m.shiftX[i][i], m.shiftY[i][i],
                    m.takesWidth[i] ? "  takes width" : "");
    }
    ReportStackModel(drawer, m);
}

} // namespace

int main(int argc, char** argv)
{
    std::string fonts, out, check;
    bool report = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--fonts" && i + 1 < argc)
            fonts = argv[++i];
        else if (arg == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (arg == "--check" && i + 1 < argc)
            check = argv[++i];
        else if (arg == "--report")
            report = true;
        else {
            std::cerr << "usage: measure_footprints --fonts DIR (--out FILE | --check FILE | --report)\n";
            return 2;
        }
    }
    if (fonts.empty() || (out.empty() && check.empty() && !report)) {
        std::cerr << "usage: measure_footprints --fonts DIR (--out FILE | --check FILE | --report)\n";
        return 2;
    }
    GlyphDrawer drawer(fonts);
    std::vector<ProfileMeasure> profiles;
    for (const FontProfileSetting& setting : kFontProfileSettings) {
        const LineGeometry used = drawer.Measure(SettingOf(setting), ".");
        if (used.family != setting.family) {
            std::cerr << setting.name << ": the font \"" << setting.family << "\" is not under " << fonts << " (got \""
                      << used.family << "\")\n";
            return 1;
        }
        profiles.push_back(MeasureProfile(drawer, setting));
    }
    if (report)
        for (const ProfileMeasure& m : profiles)
            Report(drawer, m);
    const std::string tables = Tables(profiles);
    if (!out.empty()) {
        std::ofstream file(out);
        file << tables;
        if (!file) {
            std::cerr << "cannot write " << out << "\n";
            return 1;
        }
    }
    if (!check.empty()) {
        std::ifstream file(check);
        std::stringstream committed;
        committed << file.rdbuf();
        if (committed.str() != tables) {
            std::cerr << check << " is not what the fonts give: run measure_footprints --out " << check << "\n";
            return 1;
        }
    }
    return 0;
}
