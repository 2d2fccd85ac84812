/*
 * Moves the window's remembered settings between a wxConfigBase and the panel, window and folder
 * values. VisitPanelSettings names every panel key once, and PanelStateReader and PanelStateWriter
 * are both passed through it, so a key added there is read and written under the same name.
 * Reading starts from a default-built PanelState, and each visit replaces a field only when the
 * stored value is acceptable, so the defaults stand for anything missing or damaged. Window
 * placement and the folders use keys of their own outside that list.
 */
#include "ui/settings_file.h"

#include <algorithm>
#include <iterator>

#include <wx/confbase.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include "engine/picture_adjustments.h"

const char* const kRecentFilesGroup = "/RecentFiles";

namespace {

// The names under which the readings and the paste targets are written, in the order of
// PictureReading and of the Paste into choice.
const char* const kReadingNames[] = {"as-drawn", "photo", "black-and-white"};
// In TransparentGround order.
const char* const kGroundNames[] = {"white", "black", "auto"};
// The custom target is stored under this name instead of a kPasteTargets name, and it maps to
// kCustomTargetIndex when read.
const char* const kCustomTargetName = "custom";

// The number at `key` brought into `range`; `fallback` when there is none or it is not a
// whole number.
long ReadNumber(const wxConfigBase& config, const wxString& key, SettingRange range, long fallback)
{
    long value = 0;
    if (!config.Read(key, &value))
        return fallback;
    // An out-of-range number is clamped, not rejected: for a range of 0 to 100, a stored 500 reads
    // as 100 and a stored -3 reads as 0.
    return std::clamp(value, range.minimum, range.maximum);
}

// 1 or 0 at `key`; `fallback` for anything else.
bool ReadFlag(const wxConfigBase& config, const wxString& key, bool fallback)
{
    long value = 0;
    // Only 0 and 1 count; a stored 2 gives the fallback, not true.
    if (!config.Read(key, &value) || (value != 0 && value != 1))
        return fallback;
    return value == 1;
}

// The position in `names` of the name at `key`; `fallback` when it is none of them.
template <typename Names, typename NameOf>
int ReadChoice(const wxConfigBase& config, const wxString& key, const Names& names, NameOf nameOf, int fallback)
{
    wxString value;
    if (!config.Read(key, &value))
        return fallback;
    int index = 0;
    // The match is exact and case-sensitive, and the first match wins, so "Photo" matches no entry
    // and yields the fallback.
    for (const auto& entry : names) {
        if (value == nameOf(entry))
            return index;
        ++index;
    }
    return fallback;
}

// These adapters let ReadChoice and the writer get a name from each list's element type;
// ReadingName passes plain string arrays through unchanged and also serves kGroundNames.
const char* FillName(const FillChoice& choice) { return choice.name; }
const char* TargetName(const PasteTarget& target) { return target.name; }
const char* ReadingName(const char* name) { return name; }

// Every remembered panel setting once: its key, its field and what it may hold. The
// reader and the writer below both walk this list.
template <typename Visitor>
void VisitPanelSettings(PanelState& state, Visitor& v)
{
    v.Choice("/Panel/Fill", state.fill, kFillChoices, FillName);
    v.Flag("/Panel/BlockMode", state.blockMode);
    v.Number("/Panel/Tint", state.tintPosition, kTintRange);
    v.Flag("/Panel/TintMoved", state.tintMoved);
    v.Number("/Panel/Width", state.widthSlider, kGridRange);
    v.Number("/Panel/Height", state.heightSlider, kGridRange);
    v.Flag("/Panel/PreserveAspect", state.preserveAspect);
    v.Flag("/Panel/Border", state.border);
    v.Flag("/Panel/Blur", state.blur);
    v.Flag("/Panel/Split", state.split);
    v.Number("/Panel/SplitEvery", state.splitMaximum, kSplitRange);
    v.Flag("/Panel/Speed", state.speedMode);
    v.Flag("/Panel/Preview", state.showPreview);

    // Enum fields go through an int because the visitor handles choices as indexes; the reader
    // leaves either a found index or the old value, so the cast back uses one of those.
    int reading = static_cast<int>(state.reading);
    v.Choice("/Picture/Reading", reading, kReadingNames, ReadingName);
    state.reading = static_cast<PictureReading>(reading);
    v.Flag("/Picture/Invert", state.invert);
    int ground = static_cast<int>(state.ground);
    v.Choice("/Picture/Transparent", ground, kGroundNames, ReadingName);
    state.ground = static_cast<TransparentGround>(ground);
    v.Number("/Picture/Detail", state.detail, kDetailRange);
    v.Number("/Picture/Threshold", state.threshold, kThresholdRange);
    v.Flag("/Picture/AutomaticThreshold", state.automaticThreshold);
    v.Number("/Picture/Brightness", state.adjustments.brightness, kBrightnessRange);
    v.Number("/Picture/Contrast", state.adjustments.contrast, kContrastRange);
    // Gamma is stored as its slider step, not its value. Both reading and writing turn it into a
    // step and back, so the field always ends as GammaForStep of a step within kGammaStepRange.
    int gammaStep = StepForGamma(state.adjustments.gamma);
    v.Number("/Picture/Gamma", gammaStep, kGammaStepRange);
    state.adjustments.gamma = GammaForStep(gammaStep);
    v.Flag("/Picture/AutoLevels", state.adjustments.autoLevels);

    v.Flag("/Size/ColumnsOn", state.columnsOn);
    v.Number("/Size/Columns", state.columns, kColumnsRange);
    v.Flag("/Size/RowsOn", state.rowsOn);
    v.Number("/Size/Rows", state.rows, kRowsRange);

    v.Target("/PasteInto/Target", state.target);
    v.Number("/PasteInto/Custom", state.customCharacters, kCustomTargetRange);
    v.Flag("/PasteInto/DarkBackground", state.darkBackground);
}

// Reads each setting over the value the field holds, which stays when the file has none
// that the control takes.
struct PanelStateReader {
    const wxConfigBase& config;

    // The field's current value is the fallback, so an unacceptable entry keeps the default.
    void Flag(const char* key, bool& field) { field = ReadFlag(config, key, field); }
    template <typename Value>
    void Number(const char* key, Value& field, SettingRange range)
    {
        field = static_cast<Value>(ReadNumber(config, key, range, field));
    }
    template <typename Names, typename NameOf>
    void Choice(const char* key, int& field, const Names& names, NameOf nameOf)
    {
        field = ReadChoice(config, key, names, nameOf, field);
    }
    void Target(const char* key, int& field)
    {
        wxString target;
        // When the custom name is not found, the key is read a second time through Choice against
        // the kPasteTargets names.
        if (config.Read(key, &target) && target == kCustomTargetName)
            field = kCustomTargetIndex;
        else
            Choice(key, field, kPasteTargets, TargetName);
    }
};

struct PanelStateWriter {
    wxConfigBase& config;

    // Flags are written as 1 or 0, the only values ReadFlag accepts back.
    void Flag(const char* key, bool field) { config.Write(key, field ? 1L : 0L); }
    template <typename Value>
    void Number(const char* key, Value field, SettingRange)
    {
        // The range is not applied on writing; the value is written as it is and clamped only when
        // it is read.
        config.Write(key, static_cast<long>(field));
    }
    template <typename Names, typename NameOf>
    void Choice(const char* key, int field, const Names& names, NameOf nameOf)
    {
        // The name is stored instead of the index, so a stored choice keeps its meaning if the
        // list is reordered.
        config.Write(key, nameOf(names[field]));
    }
    void Target(const char* key, int field)
    {
        config.Write(key, field == kCustomTargetIndex ? kCustomTargetName : kPasteTargets[field].name);
    }
};

// These ranges are used only for window placement. Unlike panel numbers, a value outside them is
// not clamped: it makes the whole stored rectangle unknown.
constexpr SettingRange kSideRange{1, 32767};
constexpr SettingRange kPositionRange{-32768, 32767};

} // namespace

wxString SettingsFilePath()
{
    wxString base;
    // An unset or empty variable, or a relative path, falls back to the home folder's .config.
    if (!wxGetEnv("XDG_CONFIG_HOME", &base) || !wxFileName(base).IsAbsolute())
        base = wxGetHomeDir() + "/.config";
    // The file name is set first, and AppendDir then puts the program's folder between the base
    // and that name.
    wxFileName path(base, "settings");
    path.AppendDir("krevo-image-creator");
    return path.GetFullPath();
}

PanelState ReadPanelState(const wxConfigBase& config)
{
    PanelState state;
    PanelStateReader reader{config};
    VisitPanelSettings(state, reader);
    return state;
}

void WritePanelState(wxConfigBase& config, const PanelState& state)
{
    // The visitor needs a mutable state because the enum and gamma steps write back into their
    // fields, so the writer works on a copy.
    PanelState written = state;
    PanelStateWriter writer{config};
    VisitPanelSettings(written, writer);
}

WindowPlacement ReadWindowPlacement(const wxConfigBase& config)
{
    WindowPlacement placement;
    long x = 0, y = 0, width = 0, height = 0;
    const auto within = [](long value, SettingRange range) { return value >= range.minimum && value <= range.maximum; };
    // All four values must read and be in range; if one is missing or out of range, the default
    // rect is kept and known stays false.
    placement.known = config.Read("/Window/X", &x) && config.Read("/Window/Y", &y) &&
                      config.Read("/Window/Width", &width) && config.Read("/Window/Height", &height) &&
                      within(x, kPositionRange) && within(y, kPositionRange) && within(width, kSideRange) &&
                      within(height, kSideRange);
    if (placement.known)
        placement.rect = wxRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width),
                                static_cast<int>(height));
    // Maximised is read on its own, so it still holds when no rectangle was stored.
    placement.maximized = ReadFlag(config, "/Window/Maximized", false);
    return placement;
}

void WriteWindowPlacement(wxConfigBase& config, const WindowPlacement& placement)
{
    // An unknown placement writes no position keys, so any values this config already held under
    // them remain.
    if (placement.known) {
        config.Write("/Window/X", placement.rect.x);
        config.Write("/Window/Y", placement.rect.y);
        config.Write("/Window/Width", placement.rect.width);
        config.Write("/Window/Height", placement.rect.height);
    }
    config.Write("/Window/Maximized", placement.maximized ? 1L : 0L);
}

wxString ReadLastFolder(const wxConfigBase& config)
{
    // A missing key gives an empty string.
    return config.Read("/Files/LastFolder", wxString());
}

void WriteLastFolder(wxConfigBase& config, const wxString& folder)
{
    config.Write("/Files/LastFolder", folder);
}

wxString ReadSaveFolder(const wxConfigBase& config)
{
    return config.Read("/Files/SaveFolder", wxString());
}

void WriteSaveFolder(wxConfigBase& config, const wxString& folder)
{
    config.Write("/Files/SaveFolder", folder);
}
