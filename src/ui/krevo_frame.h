// The program's main window: docking panes with the Calculate button, the gauge, the
// Open New Image button, the art bar (boxes, copy, save, dark preview), the settings
// panel, the image view and the browser preview.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/fileconf.h>
#include <wx/filehistory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/timer.h>

#include "engine/paste_target.h"
#include "engine/run_settings.h"
#include "ui/panel_state.h"
#include "ui/picture_dialog.h"
#include "ui/settings_file.h"

struct ConversionOptions;
struct ConversionProgress;
struct FinishedRun;
struct PictureLoadResult;
struct PictureSource;
struct ReadPicture;
class PictureReader;
class ColumnPlacer;
class DocumentFile;
class RunWorker;
class wxAcceleratorEntry;
class wxAuiManager;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxGauge;
class wxPanel;
class wxRadioButton;
class wxSizer;
class wxSlider;
class wxSizeEvent;
class wxSpinCtrl;
class wxStaticBitmap;
class wxStaticText;
class wxStatusBar;
class KrevoWebControl;

class KrevoImgFrame : public wxFrame {
public:
    KrevoImgFrame(wxWindow* parent, wxWindowID id = wxID_ANY);
    ~KrevoImgFrame() override;

    // Window ids, one per control, allocated at program start.
    static const long ID_BUTTON;
    static const long ID_GAUGE1;
    static const long ID_SLIDER;
    static const long ID_STATICTEXTREDUCE;
    static const long ID_STATICTEXT;
    static const long ID_STATICTEXTWH;
    static const long ID_STATICTEXTINFO;
    static const long ID_SLIDERWIDTH;
    static const long ID_STATICTEXTWIDTH;
    static const long ID_STATICTEXTHEIGHT;
    static const long ID_SLIDERHEIGHT;
    static const long ID_STATICTEXTMISC;
    static const long ID_CHECKBOXSPEED;
    static const long ID_CHECKBOXCROP;
    static const long ID_RADIOBUTTON1;
    static const long ID_RADIOBUTTON2;
    static const long ID_STATICTEXTFILL;
    static const long ID_RADIOBUTTON3;
    static const long ID_RADIOBUTTON4;
    static const long ID_CHECKBOXPRE;
    static const long ID_STATICTEXTLABEL;
    static const long ID_CHECKBOXBORDER;
    static const long ID_CHECKBOXBLUR;
    static const long ID_CHECKBOXSPLIT;
    static const long ID_SPINCTRLSPLIT;
    static const long ID_STATICTEXTSPLIT;
    static const long ID_CHECKBOXAR;
    static const long ID_PANEL1;
    static const long ID_BUTTONNEW;
    static const long ID_STATICBITMAPVIEW;
    static const long ID_PANELIMAGE;
    static const long ID_STATUSBAR1;
    // The Picture group.
    static const long ID_STATICTEXTPICTURE;
    static const long ID_RADIOASDRAWN;
    static const long ID_RADIOPHOTO;
    static const long ID_RADIOBLACKWHITE;
    static const long ID_CHECKBOXINVERT;
    static const long ID_STATICTEXTDETAIL;
    static const long ID_SLIDERDETAIL;
    static const long ID_STATICTEXTFEWER;
    static const long ID_STATICTEXTMORE;
    static const long ID_STATICTEXTTHRESHOLD;
    static const long ID_SLIDERTHRESHOLD;
    static const long ID_STATICTEXTTHRESHOLDVALUE;
    static const long ID_CHECKBOXAUTOMATIC;
    static const long ID_STATICTEXTREADINGHELP;
    // The Size group: the art's size in characters.
    static const long ID_STATICTEXTSIZE;
    static const long ID_CHECKBOXCOLUMNS;
    static const long ID_SPINCTRLCOLUMNS;
    static const long ID_CHECKBOXROWS;
    static const long ID_SPINCTRLROWS;
    static const long ID_STATICTEXTCHARACTERS;
    // The Paste into group: where the art goes.
    static const long ID_STATICTEXTPASTE;
    static const long ID_CHOICETARGET;
    static const long ID_SPINCTRLCUSTOM;
    static const long ID_STATICTEXTCUSTOM;
    // The art bar: what a run made, and getting it out.
    static const long ID_PANELART;
    static const long ID_STATICTEXTBOX;
    static const long ID_SPINCTRLBOX;
    static const long ID_STATICTEXTBOXCOUNT;
    static const long ID_BUTTONCOPY;
    static const long ID_BUTTONSAVE;
    static const long ID_CHECKBOXDARK;
    static const long ID_BUTTONFIT;
    static const long ID_BROWSER = 9001;

    wxAuiManager* GetAuiManager() const { return AuiManager1; }

    // Handlers (bound in the constructor).
    void OnButtonClick(wxCommandEvent& event);
    void OnButtonNewClick(wxCommandEvent& event);
    void OnSliderCmdScrollChanged(wxScrollEvent& event);
    void OnSliderWidthCmdScrollChanged(wxScrollEvent& event);
    void OnSliderHeightCmdScrollChanged(wxScrollEvent& event);
    void OnRadioButton1Select(wxCommandEvent& event);
    void OnPictureChoice(wxCommandEvent& event);
    void OnPictureSliderScroll(wxScrollEvent& event);
    void OnSizeChoice(wxCommandEvent& event);
    void OnPasteTargetChoice(wxCommandEvent& event);
    void OnPasteTargetCustom(wxCommandEvent& event);
    void OnBoxChoice(wxCommandEvent& event);
    void OnCopy(wxCommandEvent& event);
    void OnSaveAs(wxCommandEvent& event);
    void OnDarkBackground(wxCommandEvent& event);
    void OnUseFittingColumns(wxCommandEvent& event);

    // Recomputes the estimate of characters per line and lines for the picture shown, and
    // the characters with the marks when the last run had the panel's settings.
    void RefreshEstimateLabel();

    // The panel as it stands, as one run's settings.
    RunSettings PanelSettings() const;

    // The picture to convert, as loaded (not ok: none), and the copy of it that the image
    // pane shows its reading of: scaled down to fit the view (see ViewCopy).
    const wxImage& Picture() const { return m_picture; }
    const wxImage& ViewPicture() const { return m_viewPicture; }
    // Keeps `picture` as the one to convert and shows it as the Picture group reads it.
    void SetPicture(const wxImage& picture);

    // True while a conversion runs (also while a stopped one winds down).
    bool IsConverting() const { return m_run != nullptr; }
    // True while a picture is being read (on a thread of its own) to be shown and converted.
    bool IsReadingPicture() const { return m_reading != nullptr; }
    // True while the thread of a reading no longer waited for (stopped or replaced) goes on.
    bool IsReadingWindingDown() const { return !m_endingReadings.empty(); }
    // True while a change of a slider or spin control waits to settle before it starts a run.
    bool IsRunWaiting() const { return m_settleTimer.IsRunning(); }
    // The runs started so far, those replaced before their end included.
    unsigned RunsStarted() const { return m_runCount; }
    // How long a slider or spin control must rest before its value starts a run.
    void SetSettleTime(int milliseconds) { m_settleMilliseconds = milliseconds; }

    // What the last run made: its settings, its lines grouped into boxes for its target, and
    // whether it ran to its end (not stopped by the user or by a line too long). Its text
    // is conversionSettings.outputText, arranged for the target.
    struct Art {
        bool made = false;
        bool complete = false;
        RunSettings settings;
        double markCount = 0; // of the run, markup and box headings not counted
        double charCount = 0;
        PasteBoxes boxes;
        // With a line longer than the target takes: the most columns at which every line
        // fits (0: not even one), found after the run; -1 otherwise.
        int fittingColumns = -1;
    };
    const Art& LastArt() const { return m_art; }

    // The art, or the box chosen in the art bar, as plain text: what Copy puts on the
    // clipboard. Empty when there is no art.
    std::string ChosenArtText() const;
    // Puts ChosenArtText() on the clipboard and says so in the status bar.
    void CopyArt();
    // Writes the art to `path` as text or as the document, by the name's extension, and
    // says in the status bar where it went or what went wrong.
    void SaveArt(const wxString& path);

    // The file prompt and the error message box, replaceable (for tests).
    using FileSelector = std::function<wxString(wxWindow* parent)>;
    using MessageShower = std::function<void(const wxString& message, const wxString& caption)>;
    void SetFileSelector(FileSelector selector) { m_fileSelector = std::move(selector); }
    // The Save As prompt, replaceable (for tests); an empty answer cancels.
    void SetSavePathSelector(FileSelector selector) { m_savePathSelector = std::move(selector); }
    wxString SelectSavePath();
    void SetMessageShower(MessageShower shower) { m_messageShower = std::move(shower); }
    wxString SelectImageFile();
    void ShowErrorMessage(const wxString& message, const wxString& caption);

    // Controls, in the manner of a form designer: the handlers and the tests use them.
    wxButton* Button = nullptr;
    wxGauge* Gauge1 = nullptr;
    wxPanel* Panel1 = nullptr;
    wxSlider* Slider = nullptr;
    wxStaticText* StaticTextReduce = nullptr;
    wxStaticText* StaticText = nullptr;
    wxStaticText* StaticTextWH = nullptr;
    wxStaticText* StaticTextInfo = nullptr;
    wxSlider* SliderWidth = nullptr;
    wxStaticText* StaticTextWidth = nullptr;
    wxStaticText* StaticTextHeight = nullptr;
    wxSlider* SliderHeight = nullptr;
    wxStaticText* StaticTextMisc = nullptr;
    wxCheckBox* CheckBoxSpeed = nullptr;
    wxCheckBox* CheckBoxCrop = nullptr;
    wxRadioButton* RadioButton1 = nullptr;
    wxRadioButton* RadioButton2 = nullptr;
    wxStaticText* StaticTextFill = nullptr;
    wxRadioButton* RadioButton3 = nullptr;
    wxRadioButton* RadioButton4 = nullptr;
    wxCheckBox* CheckBoxPre = nullptr;
    wxStaticText* StaticTextLabel = nullptr;
    wxCheckBox* CheckBoxBorder = nullptr;
    wxCheckBox* CheckBoxBlur = nullptr;
    wxCheckBox* CheckBoxSplit = nullptr;
    wxSpinCtrl* SpinCtrlSplit = nullptr;
    wxStaticText* StaticTextSplit = nullptr;
    wxCheckBox* CheckBoxAR = nullptr;
    wxButton* ButtonNew = nullptr;
    wxPanel* PanelImage = nullptr;
    wxStaticBitmap* StaticBitmapView = nullptr;
    wxStatusBar* StatusBar1 = nullptr;
    KrevoWebControl* Browser = nullptr; // the preview
    // The Picture group: how the picture's pixels are read.
    wxStaticText* StaticTextPicture = nullptr;
    wxRadioButton* RadioAsDrawn = nullptr;
    wxRadioButton* RadioPhoto = nullptr;
    wxRadioButton* RadioBlackWhite = nullptr;
    wxCheckBox* CheckBoxInvert = nullptr;
    wxStaticText* StaticTextDetail = nullptr;
    wxSlider* SliderDetail = nullptr;
    wxStaticText* StaticTextFewer = nullptr;
    wxStaticText* StaticTextMore = nullptr;
    wxStaticText* StaticTextThreshold = nullptr;
    wxSlider* SliderThreshold = nullptr;
    wxStaticText* StaticTextThresholdValue = nullptr;
    wxCheckBox* CheckBoxAutomatic = nullptr;
    wxStaticText* StaticTextReadingHelp = nullptr;
    // The Size group.
    wxStaticText* StaticTextSize = nullptr;
    wxCheckBox* CheckBoxColumns = nullptr;
    wxSpinCtrl* SpinCtrlColumns = nullptr;
    wxCheckBox* CheckBoxRows = nullptr;
    wxSpinCtrl* SpinCtrlRows = nullptr;
    wxStaticText* StaticTextCharacters = nullptr; // the last run's characters, marks included
    // The Paste into group, in the art bar: the targets in the order of kPasteTargets, then
    // Custom with its number of characters.
    wxStaticText* StaticTextPaste = nullptr;
    wxChoice* ChoiceTarget = nullptr;
    wxSpinCtrl* SpinCtrlCustom = nullptr;
    wxStaticText* StaticTextCustom = nullptr;
    // The art bar.
    wxPanel* PanelArt = nullptr;
    wxStaticText* StaticTextBox = nullptr;
    wxSpinCtrl* SpinCtrlBox = nullptr; // 0: the whole art
    wxStaticText* StaticTextBoxCount = nullptr;
    wxButton* ButtonCopy = nullptr;
    wxButton* ButtonSave = nullptr;
    wxCheckBox* CheckBoxDark = nullptr;
    wxButton* ButtonFit = nullptr; // "Use N columns", shown when a line does not fit

private:
    void CreateSettingsPanel();
    // The groups of the settings panel's second column, one below the other.
    void CreatePictureGroup(ColumnPlacer& column);
    void CreateSizeGroup(ColumnPlacer& column);
    // The art bar with the Paste into group, and its pane below the preview (added once
    // the preview's pane is there).
    void CreateArtBar();
    void AddArtBarPane();
    // The target's label and choice go into `target`, the custom count into `custom`.
    void CreatePasteGroup(wxSizer* target, wxSizer* custom);
    void BindHandlers();
    void BindArtHandlers();

    // The Size and Paste into groups' parts of the panel's settings.
    void ReadSizeGroup(PictureSettings& settings) const;
    void ReadPasteGroup(RunSettings& settings) const;
    // The spin controls on as far as their check boxes and the target choice ask.
    void EnableSizeAndPasteGroups(bool enabled);

    // The preview: `body` (arranged for its target already) in the look the Dark
    // background toggle asks for.
    void ShowArtDocument(const wxString& body);
    // The art of the last run shown again (after a change of the look).
    void ShowKeptArt();
    // After a run: keeps what it made (its text already in conversionSettings) and shows the
    // art bar for it.
    void KeepArt(const RunSettings& settings, FinishedRun& finished);
    // The art bar's controls for the art kept (box range, buttons, the fitting offer).
    void RefreshArtBar();

    // The Picture group's part of the panel's settings.
    void ReadPictureGroup(PictureSettings& settings) const;
    // All of the group's controls off, or on as far as the reading chosen uses them.
    void EnablePictureGroup(bool enabled);
    // After a change of the group or of the picture: the controls enabled for the reading
    // (unless a run is going on), the threshold shown, and the picture as read.
    void RefreshPictureGroup();
    // The image pane: the view copy of the picture as the panel's reading sees it.
    void ShowReadingPreview();

    // Conversion, window side (conversion_handler.cpp): each run on a thread of its own,
    // reporting back to the handlers below on the GUI thread.
    // The picture prompt when none is loaded yet, then StartRun() unless the panel asks for
    // a size the picture cannot be scaled to.
    void StartConversion();
    // Why the picture cannot be scaled to the panel's Columns and Rows; empty when it can.
    wxString SizeProblem() const;
    // A new run of the picture with the panel's settings, in place of the run going on.
    void StartRun();
    // Cancel: stops the reading and the run going on.
    void RequestStop();
    // Calculate reads "Cancel" while a picture is read or a run goes on.
    void ShowButtonState();
    // The run going on, if any, is stopped and no longer waited for.
    void RetireRun();
    // After the picture was replaced: no run of the old one goes on, and the settings of the
    // new one are followed from the panel as it stands.
    void PictureReplaced();
    // After a change on the panel: a new run when the art would differ from that of the
    // run last started (or, with none for this picture, from the panel when it was loaded).
    void FollowSettings();
    void BindRunFollowing();
    void OnCloseWithRuns(wxCloseEvent& event);
    bool IsCurrentRun(unsigned run) const;
    void OnRunStarted(unsigned run, int64_t total);
    void OnRunProgress(unsigned run, const ConversionProgress& progress);
    void OnRunDocument(unsigned run, DocumentFile& document);
    void OnRunSearching(unsigned run);
    void OnRunFinished(unsigned run, FinishedRun& finished);
    // True when there is a picture; otherwise the file prompt, and the picture chosen is
    // read and then converted.
    bool EnsureSourcePicture();
    void SetSizeLabels(wxSlider* moved, wxSlider* other, bool widthMoved);

    // The runs (conversion_handler.cpp). A run's thread is stopped and joined when its
    // worker goes.
    struct EndRun {
        void operator()(RunWorker* run) const;
    };
    using RunPointer = std::unique_ptr<RunWorker, EndRun>;
    RunPointer m_run;                    // the run whose art the window waits for
    std::vector<RunPointer> m_endingRuns; // replaced runs winding down
    unsigned m_runCount = 0;
    int64_t m_gaugeUnit = 1;             // the gauge counts in int: large pictures in coarser units
    wxTimer m_settleTimer;               // sliders and spin controls settle before a run starts
    int m_settleMilliseconds = 250;
    RunSettings m_followedSettings;      // what the art on its way or kept is made with
    wxImage m_picture;
    std::unique_ptr<PictureReader> m_reading;                  // the reading the window waits for
    std::vector<std::unique_ptr<PictureReader>> m_endingReadings; // replaced readings winding down
    unsigned m_readingCount = 0;
    wxTimer m_readingTimer; // shows the reading's progress
    // Set when the picture loaded with part of its data missing (see PictureLoadResult).
    wxString m_pictureWarning;
    wxImage m_viewPicture;
    int m_automaticThreshold = 0; // AutomaticThresholdPercent of the view copy
    FileSelector m_fileSelector;
    FileSelector m_savePathSelector;
    MessageShower m_messageShower;
    Art m_art;

    wxAuiManager* AuiManager1 = nullptr;

    // The window at any size: the settings panel scrolls and the window opens showing all
    // of it; the image pane shows the picture fitted to the pane; the art bar wraps its
    // groups onto more lines when the centre is narrow; Ctrl+plus, Ctrl+minus and Ctrl+0
    // zoom the preview (window_layout.cpp, preview_zoom_keys.cpp).
    // The settings panel's scrolled area around its controls, and its pane as wide as that.
    void FitSettingsPanel();
    // The start size that shows the whole settings panel (within the screen), and the
    // smallest size at which every pane is still usable.
    void SetWindowSizes();
    void OnImagePaneSize(wxSizeEvent& event);
    // m_readingView fitted to the image pane and centred in it; only when the pane's size
    // changed since the last fitting, unless `always`.
    void ShowFittedView(bool always);
    void OnArtBarSize(wxSizeEvent& event);
    // The art bar's groups laid out at the bar's width, and its pane as high as they need.
    void LayOutArtBar();
    // Binds the zoom commands and adds their keys to `keys`.
    void BindPreviewZoom(std::vector<wxAcceleratorEntry>& keys);
    void OnPreviewZoom(wxCommandEvent& event);
    wxImage m_readingView; // the view copy as the panel's reading sees it, not yet fitted
    wxSize m_fittedFor;    // the image pane's size that the view was last fitted to

    wxDECLARE_EVENT_TABLE();

    // ---- Opening pictures from everywhere, the menu bar, and the settings remembered
    // between starts (image_opening.cpp, file_menu.cpp, remembered_settings.cpp).
public:
    static const long ID_MENURECENT;
    static const long ID_MENURESET;

    // Reads the picture at `path` on a thread of its own, then shows and converts it: the
    // way in of the file dialog, the recent files, a file dropped or pasted, and the
    // command line. A reading or a run going on is replaced.
    void OpenAndConvert(const wxString& path);
    // A picture pasted as bytes: read the same way through the picture entry point; a
    // message when the bytes are no picture that is read.
    void OpenPastedPicture(std::string bytes);
    // Ctrl+V: the clipboard's picture, or else its first file, opened and converted.
    void PasteFromClipboard();

    // The file dialog as it is shown next.
    PictureDialogSettings PictureDialog() const { return PictureDialogFor(m_lastFolder); }
    // The folder of the last file picked in the file dialog; empty before the first.
    const wxString& LastFolder() const { return m_lastFolder; }
    // The pictures opened last, newest first (the File menu's Open Recent).
    wxFileHistory& RecentFiles() { return *m_recentFiles; }

    // Takes the panel's settings, the last folder, the recent files and the window's place
    // from the settings file at `path` (first-start values where it has none) and writes
    // them there when the window closes. A window never given a file remembers nothing.
    void UseSettingsFile(const wxString& path);
    // Writes the settings to the file now; false when there is none or it cannot be written.
    bool SaveSettings();
    // The panels' settings as they stand, and put in place as a user would set them.
    PanelState CurrentPanelState() const;
    void ApplyPanelState(const PanelState& state);
    // "Reset to defaults": every panel setting as at the first start.
    void ResetToDefaults() { ApplyPanelState(PanelState()); }

private:
    void CreateMenuBar();
    void SetDropTargets();
    void BindOpeningHandlers();
    void OnRecentFile(wxCommandEvent& event);
    void OnPasteMenu(wxCommandEvent& event);
    void OnResetMenu(wxCommandEvent& event);
    void OnQuitMenu(wxCommandEvent& event);
    void OnCloseSaving(wxCloseEvent& event);
    // Reading a picture on a thread of its own (image_opening.cpp): the reading in place
    // of any going on, its progress on the gauge, its end, and one no longer waited for.
    void StartReading(PictureSource source);
    void ShowReadingProgress();
    void OnPictureRead(unsigned number, ReadPicture& read);
    void RetireReading();
    // A picture read from a file or pasted: kept and shown, or the problem logged and no
    // picture kept.
    void ShowReadPicture(const ReadPicture& read);
    // A file read: listed first among the recent files, or, gone, taken off the list.
    void RememberOpenedFile(const wxString& path, const PictureLoadResult& loaded);
    // Keeps `picture` with its view copy and that copy's automatic threshold.
    void KeepPicture(const wxImage& picture, const wxImage& viewCopy, int automaticThreshold);
    // Starts a conversion of the picture kept, when there is one.
    void ConvertShownPicture();
    WindowPlacement CurrentWindowPlacement() const;
    void ApplyWindowPlacement(const WindowPlacement& placement);

    wxString m_lastFolder;
    std::unique_ptr<wxFileHistory> m_recentFiles;
    std::unique_ptr<wxFileConfig> m_settingsFile;
    wxString m_settingsPath;
};
