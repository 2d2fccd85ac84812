#include "ui/settings_file.h"

#include <algorithm>
#include <iterator>

#include <wx/confbase.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

const char* const kRecentFilesGroup = "/RecentFiles";

namespace {

// The names under which the readings and the paste targets are written, in the order of
// PictureReading and of the Paste into choice.
const char* const kReadingNames[] = {"as-drawn", "photo", "black-and-white"};
const char* const kCustomTargetName = "custom";

// The number at `key` brought into `range`; `fallback` when there is none or it is not a
// whole number.
long ReadNumber(const wxConfigBase& config, const wxString& key, SettingRange range, long fallback)
{
    long value = 0;
    if (!config.Read(key, &value))
        return fallback;
    return std::clamp(value, range.minimum, range.maximum);
}

int ReadInt(const wxConfigBase& config, const wxString& key, SettingRange range, int fallback)
{
    return static_cast<int>(ReadNumber(config, key, range, fallback));
}

// 1 or 0 at `key`; `fallback` for anything else.
bool ReadFlag(const wxConfigBase& config, const wxString& key, bool fallback)
{
    long value = 0;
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
    for (const auto& entry : names) {
        if (value == nameOf(entry))
            return index;
        ++index;
    }
    return fallback;
}

const char* FillName(const FillChoice& choice) { return choice.name; }
const char* TargetName(const PasteTarget& target) { return target.name; }
const char* ReadingName(const char* name) { return name; }

constexpr SettingRange kSideRange{1, 32767};
constexpr SettingRange kPositionRange{-32768, 32767};

} // namespace

wxString SettingsFilePath()
{
    wxString base;
    if (!wxGetEnv("XDG_CONFIG_HOME", &base) || !wxFileName(base).IsAbsolute())
        base = wxGetHomeDir() + "/.config";
    wxFileName path(base, "settings");
    path.AppendDir("krevo-image-creator");
    return path.GetFullPath();
}

std::unique_ptr<wxFileConfig> OpenSettingsFile(const wxString& path)
{
    // A damaged file or one that cannot be read leaves the first-start values; the user
    // is not asked about a file the program writes itself.
    wxLogNull quiet;
    auto config = std::make_unique<wxFileConfig>(wxEmptyString, wxEmptyString, path, wxEmptyString,
                                                 wxCONFIG_USE_LOCAL_FILE);
    // Folder names are kept as they are, "$" and all.
    config->SetExpandEnvVars(false);
    // Written when the window says so (SaveSettingsFile), never on the way out.
    config->DisableAutoSave();
    return config;
}

bool SaveSettingsFile(wxFileConfig& config, const wxString& path)
{
    wxLogNull quiet;
    const wxString folder = wxFileName(path).GetPath();
    if (!wxFileName::DirExists(folder) && !wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
        return false;
    return config.Flush();
}

PanelState ReadPanelState(const wxConfigBase& config)
{
    const PanelState start;
    PanelState state;
    state.fill = ReadChoice(config, "/Panel/Fill", kFillChoices, FillName, start.fill);
    state.blockMode = ReadFlag(config, "/Panel/BlockMode", start.blockMode);
    state.tintPosition = ReadInt(config, "/Panel/Tint", kTintRange, start.tintPosition);
    state.tintMoved = ReadFlag(config, "/Panel/TintMoved", start.tintMoved);
    state.widthSlider = ReadInt(config, "/Panel/Width", kGridRange, start.widthSlider);
    state.heightSlider = ReadInt(config, "/Panel/Height", kGridRange, start.heightSlider);
    state.preserveAspect = ReadFlag(config, "/Panel/PreserveAspect", start.preserveAspect);
    state.border = ReadFlag(config, "/Panel/Border", start.border);
    state.blur = ReadFlag(config, "/Panel/Blur", start.blur);
    state.split = ReadFlag(config, "/Panel/Split", start.split);
    state.splitMaximum = ReadNumber(config, "/Panel/SplitEvery", kSplitRange, start.splitMaximum);
    state.speedMode = ReadFlag(config, "/Panel/Speed", start.speedMode);
    state.showPreview = ReadFlag(config, "/Panel/Preview", start.showPreview);

    state.reading = static_cast<PictureReading>(
        ReadChoice(config, "/Picture/Reading", kReadingNames, ReadingName, static_cast<int>(start.reading)));
    state.invert = ReadFlag(config, "/Picture/Invert", start.invert);
    state.detail = ReadInt(config, "/Picture/Detail", kDetailRange, start.detail);
    state.threshold = ReadInt(config, "/Picture/Threshold", kThresholdRange, start.threshold);
    state.automaticThreshold = ReadFlag(config, "/Picture/AutomaticThreshold", start.automaticThreshold);

    state.columnsOn = ReadFlag(config, "/Size/ColumnsOn", start.columnsOn);
    state.columns = ReadInt(config, "/Size/Columns", kColumnsRange, start.columns);
    state.rowsOn = ReadFlag(config, "/Size/RowsOn", start.rowsOn);
    state.rows = ReadInt(config, "/Size/Rows", kRowsRange, start.rows);

    wxString target;
    if (config.Read("/PasteInto/Target", &target) && target == kCustomTargetName)
        state.target = kCustomTargetIndex;
    else
        state.target = ReadChoice(config, "/PasteInto/Target", kPasteTargets, TargetName, start.target);
    state.customCharacters = ReadNumber(config, "/PasteInto/Custom", kCustomTargetRange, start.customCharacters);
    state.darkBackground = ReadFlag(config, "/PasteInto/DarkBackground", start.darkBackground);
    return state;
}

void WritePanelState(wxConfigBase& config, const PanelState& state)
{
    const auto flag = [&](const char* key, bool value) { config.Write(key, value ? 1L : 0L); };
    config.Write("/Panel/Fill", kFillChoices[state.fill].name);
    flag("/Panel/BlockMode", state.blockMode);
    config.Write("/Panel/Tint", state.tintPosition);
    flag("/Panel/TintMoved", state.tintMoved);
    config.Write("/Panel/Width", state.widthSlider);
    config.Write("/Panel/Height", state.heightSlider);
    flag("/Panel/PreserveAspect", state.preserveAspect);
    flag("/Panel/Border", state.border);
    flag("/Panel/Blur", state.blur);
    flag("/Panel/Split", state.split);
    config.Write("/Panel/SplitEvery", state.splitMaximum);
    flag("/Panel/Speed", state.speedMode);
    flag("/Panel/Preview", state.showPreview);

    config.Write("/Picture/Reading", kReadingNames[static_cast<int>(state.reading)]);
    flag("/Picture/Invert", state.invert);
    config.Write("/Picture/Detail", state.detail);
    config.Write("/Picture/Threshold", state.threshold);
    flag("/Picture/AutomaticThreshold", state.automaticThreshold);

    flag("/Size/ColumnsOn", state.columnsOn);
    config.Write("/Size/Columns", state.columns);
    flag("/Size/RowsOn", state.rowsOn);
    config.Write("/Size/Rows", state.rows);

    config.Write("/PasteInto/Target",
                 state.target == kCustomTargetIndex ? kCustomTargetName : kPasteTargets[state.target].name);
    config.Write("/PasteInto/Custom", state.customCharacters);
    flag("/PasteInto/DarkBackground", state.darkBackground);
}

WindowPlacement ReadWindowPlacement(const wxConfigBase& config)
{
    WindowPlacement placement;
    long x = 0, y = 0, width = 0, height = 0;
    const auto within = [](long value, SettingRange range) { return value >= range.minimum && value <= range.maximum; };
    placement.known = config.Read("/Window/X", &x) && config.Read("/Window/Y", &y) &&
                      config.Read("/Window/Width", &width) && config.Read("/Window/Height", &height) &&
                      within(x, kPositionRange) && within(y, kPositionRange) && within(width, kSideRange) &&
                      within(height, kSideRange);
    if (placement.known)
        placement.rect = wxRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width),
                                static_cast<int>(height));
    placement.maximized = ReadFlag(config, "/Window/Maximized", false);
    return placement;
}

void WriteWindowPlacement(wxConfigBase& config, const WindowPlacement& placement)
{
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
    return config.Read("/Files/LastFolder", wxString());
}

void WriteLastFolder(wxConfigBase& config, const wxString& folder)
{
    config.Write("/Files/LastFolder", folder);
}
