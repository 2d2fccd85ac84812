// The program's main window. It makes the panes and the controllers and connects them:
// along the bottom the Open New Image button, Calculate and the gauge; on the right the
// settings panel with the Picture and Size groups; in the centre the image pane, the
// preview and the art bar; the run controller and the picture opener work behind them.
// The original window's controls and ids stay reachable as its members (FormControls),
// and its handlers are bound at run time.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <wx/frame.h>
#include <wx/image.h>

#include "engine/run_settings.h"
#include "ui/art_export.h"
#include "ui/form_controls.h"
#include "ui/panel_model.h"
#include "ui/panel_state.h"
#include "ui/setting_change.h"

class ArtBar;
class ImagePane;
class PictureGroup;
class PictureOpener;
class PreviewZoomControl;
class RunController;
class SettingsPanel;
class SettingsStore;
class SizeGroup;
class wxAuiManager;
struct ReadPicture;

class KrevoImgFrame : public wxFrame, public FormControls {
public:
    KrevoImgFrame(wxWindow* parent, wxWindowID id = wxID_ANY);
    ~KrevoImgFrame() override;

    wxAuiManager* GetAuiManager() const { return m_aui; }

    // The original window's handlers, bound with Connect in the constructor.
    void OnButtonClick(wxCommandEvent& event);
    void OnButtonNewClick(wxCommandEvent& event);
    void OnSliderCmdScrollChanged(wxScrollEvent& event);
    void OnSliderWidthCmdScrollChanged(wxScrollEvent& event);
    void OnSliderHeightCmdScrollChanged(wxScrollEvent& event);
    void OnRadioButton1Select(wxCommandEvent& event);

    // The panes and the controllers.
    SettingsPanel& Settings() { return *m_settings; }
    PictureGroup& PictureOptions() { return *m_pictureGroup; }
    SizeGroup& SizeOptions() { return *m_sizeGroup; }
    ArtBar& Art() { return *m_artBar; }
    ImagePane& Image() { return *m_image; }
    RunController& Runs() { return *m_runs; }
    const RunController& Runs() const { return *m_runs; }
    PictureOpener& Opener() { return *m_opener; }
    PreviewZoomControl& Zoom() { return *m_zoom; }

    // The panel's settings as the window takes them (read after the last change).
    const RunSettings& PanelSettings() const { return m_model.Settings(); }
    // The panes' state read now, and put on them as a user would set it; "Reset to
    // defaults" puts the first start's.
    PanelState CurrentPanelState() const;
    void ApplyPanelState(const PanelState& state);
    void ResetToDefaults() { ApplyPanelState(PanelState()); }

    // The picture to convert, as loaded (not ok: none), and the smaller copy of it that
    // the image pane shows its reading of (see ViewCopy).
    const wxImage& Picture() const { return m_picture; }
    const wxImage& ViewPicture() const { return m_viewPicture; }
    // Keeps `picture` as the one to convert and shows it as the Picture group reads it.
    void SetPicture(const wxImage& picture);
    // Reads the picture at `path` and converts it (the command line's way in).
    void OpenAndConvert(const wxString& path);

    // The art, or the box chosen in the art bar, as plain text: what Copy puts on the
    // clipboard. Empty when there is no art.
    std::string ChosenArtText() const;

    // The file prompt, the Save As prompt and the error message box, replaceable (for
    // tests); an empty path cancels.
    using FileSelector = std::function<wxString(wxWindow* parent)>;
    using MessageShower = std::function<void(const wxString& message, const wxString& caption)>;
    void SetFileSelector(FileSelector selector);
    void SetSavePathSelector(FileSelector selector) { m_savePathSelector = std::move(selector); }
    void SetMessageShower(MessageShower shower) { m_messageShower = std::move(shower); }
    // Where Save As offers to write the art now.
    SavePlace SaveSuggestion() const;

    // Takes the panel's settings, the last folder, the recent files and the window's place
    // from the settings file at `path` (first-start values where it has none) and writes
    // them there when the window closes. A window never given a file remembers nothing.
    void UseSettingsFile(const wxString& path);
    // Writes the settings to the file now; false when there is none or it cannot be written.
    bool SaveSettings();

private:
    void CreatePanes();
    void CreateControllers();
    void ConnectPanes();
    void BindHandlers();
    void BindKeys();
    void OrderTabsAsShown();
    // The start size that shows the whole settings panel (within the screen), and the
    // smallest size at which every pane is still usable.
    void SetWindowSizes();

    // The one reading of the panes into the panel model.
    PanelState ReadPanel();
    // After a change of a setting: the panel read, the estimate and the picture's reading
    // shown, and the art following (now, or once the change has settled).
    void OnSettingChanged(SettingChange change);
    void ShowWaysToGroupLines();
    // The image pane's crop, turns or mirror changed.
    void OnFrameChanged();
    void OnPasteTargetChosen();
    void OnUseFittingColumns();
    void OnDarkBackground();
    // What the tint and fill handlers keep in the window's record.
    void KeepPanelInRecord();
    void ShowEstimate();
    // The image pane: the view copy of the picture as the panel's reading sees it; made
    // again only when the reading or the picture changed, unless `always`.
    void ShowReading(bool always);

    // Runs: the file prompt when no picture is loaded yet, then a run unless the panel
    // asks for a size the picture cannot be scaled to; a run now when the art would differ
    // from the last one's.
    void StartConversion();
    void StartRun();
    void FollowPanel();
    void FollowPanelLater();
    void RequestStop();
    void ShowButtonState();
    void OnArtChanged();
    void ShowArtDocument(const wxString& body);
    void ShowKeptArt();
    void OnCopy();
    void OnCopyPicture();
    void OnSaveAs();
    // Puts ChosenArtText() on the clipboard (with the description as its last line when Edit
    // asks for it) and says so in the status bar.
    void CopyArt();
    // Writes the art to `path` as text, the document or the picture, by the name's extension, and
    // says in the status bar where it went or what went wrong; false when it was not saved.
    bool SaveArt(const wxString& path);

    // Pictures: one read (or not) is kept and converted.
    void OnPictureRead(const ReadPicture& read);
    void KeepPicture(const wxImage& picture, const wxImage& viewCopy, int automaticThreshold);
    void PictureReplaced();
    void ShowErrorMessage(const wxString& message, const wxString& caption);
    // What the settings file's store has to tell, if anything (once a session).
    void ShowSettingsReport();

    void OnClose(wxCloseEvent& event);
    void OnPreviewSize(wxSizeEvent& event);

    wxAuiManager* m_aui = nullptr;
    SettingsPanel* m_settings = nullptr;
    PictureGroup* m_pictureGroup = nullptr;
    SizeGroup* m_sizeGroup = nullptr;
    ImagePane* m_image = nullptr;
    ArtBar* m_artBar = nullptr;
    std::unique_ptr<RunController> m_runs;
    std::unique_ptr<PictureOpener> m_opener;
    std::shared_ptr<PreviewZoomControl> m_zoom;
    PanelModel m_model;

    wxImage m_picture;
    wxImage m_viewPicture;
    wxString m_picturePath; // the file of the picture; empty for one pasted
    wxString m_saveFolder;  // where the art was saved last
    // The picture loaded with part of its data missing: the loader's sentence saying how much.
    wxString m_pictureWarning;
    PictureSettings m_readingShown; // what the image pane's reading was made with
    // A run was going on when a picture began to be read in place of the one shown.
    bool m_runBrokenOffByReading = false;

    FileSelector m_savePathSelector;
    MessageShower m_messageShower;
    int m_copyCommand = 0;
    int m_saveCommand = 0;
    std::unique_ptr<SettingsStore> m_settingsStore;

    wxDECLARE_EVENT_TABLE();
};
