// The program's main window: docking panes with the Calculate button, the gauge, the
// Open New Image button, the settings panel, the image view and the browser preview.
#pragma once

#include <functional>

#include <wx/frame.h>

#include "engine/run_settings.h"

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
    static const long ID_BROWSER = 9001;

    wxAuiManager* GetAuiManager() const { return AuiManager1; }

    // Handlers (bound in the constructor).
    void OnButtonClick(wxCommandEvent& event);
    void OnButtonNewClick(wxCommandEvent& event);
    void OnSliderCmdScrollChanged(wxScrollEvent& event);
    void OnSliderWidthCmdScrollChanged(wxScrollEvent& event);
    void OnSliderHeightCmdScrollChanged(wxScrollEvent& event);
    void OnRadioButton1Select(wxCommandEvent& event);

    // Recomputes the estimate of characters per line and lines for the picture shown.
    void RefreshEstimateLabel();

    // The panel as it stands, as one run's settings.
    RunSettings PanelSettings() const;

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

private:
    void CreateSettingsPanel();
    void BindHandlers();

    // Conversion, window side.
    void StartConversion();
    void RequestStop();
    void FinishConversion();
    void SetRunControlsEnabled(bool enabled);
    // First-use file prompt and validity test: true when a picture is shown.
    bool EnsureSourcePicture();
    // Loads a picture (format detected from the content) and shows it; an unreadable file
    // leaves the view empty.
    void ShowPictureFromFile(const wxString& path);
    void SetSizeLabels(wxSlider* moved, wxSlider* other, bool widthMoved);

    bool m_converting = false;
    FileSelector m_fileSelector;
    MessageShower m_messageShower;

    wxAuiManager* AuiManager1 = nullptr;

    wxDECLARE_EVENT_TABLE();
};
