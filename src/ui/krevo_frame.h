// The program's main window: docking panes with the Calculate button, the gauge, the
// Open New Image button, the settings panel, the image view and the browser preview.
#pragma once

#include <functional>

#include <wx/frame.h>
#include <wx/image.h>

#include "engine/run_settings.h"

struct ConversionOptions;
class wxAuiManager;
class wxButton;
class wxCheckBox;
class wxGauge;
class wxPanel;
class wxRadioButton;
class wxSlider;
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

    // Recomputes the estimate of characters per line and lines for the picture shown.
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
    bool IsConverting() const { return m_converting; }

    // The file prompt and the error message box, replaceable (for tests).
    using FileSelector = std::function<wxString(wxWindow* parent)>;
    using MessageShower = std::function<void(const wxString& message, const wxString& caption)>;
    void SetFileSelector(FileSelector selector) { m_fileSelector = std::move(selector); }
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

private:
    void CreateSettingsPanel();
    // The Picture group, in the settings panel's second column, left of `left`.
    void CreatePictureGroup(int left);
    void BindHandlers();

    // The Picture group's part of the panel's settings.
    void ReadPictureGroup(PictureSettings& settings) const;
    // All of the group's controls off, or on as far as the reading chosen uses them.
    void EnablePictureGroup(bool enabled);
    // After a change of the group or of the picture: the controls enabled for the reading
    // (unless a run is going on), the threshold shown, and the picture as read.
    void RefreshPictureGroup();
    // The image pane: the view copy of the picture as the panel's reading sees it.
    void ShowReadingPreview();

    // Conversion, window side.
    void StartConversion();
    void RequestStop();
    void FinishConversion(const ConversionOptions& options);
    void SetRunControlsEnabled(bool enabled);
    // First-use file prompt and validity test: true when there is a picture.
    bool EnsureSourcePicture();
    // Loads a picture (format detected from the content), keeps it and shows it; an
    // unreadable file leaves no picture.
    void ShowPictureFromFile(const wxString& path);
    void SetSizeLabels(wxSlider* moved, wxSlider* other, bool widthMoved);

    bool m_converting = false;
    wxImage m_picture;
    wxImage m_viewPicture;
    int m_automaticThreshold = 0; // AutomaticThresholdPercent of the view copy
    FileSelector m_fileSelector;
    MessageShower m_messageShower;

    wxAuiManager* AuiManager1 = nullptr;

    wxDECLARE_EVENT_TABLE();
};
