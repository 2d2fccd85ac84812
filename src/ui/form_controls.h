// The original window's names, in the manner of a form designer: one window id per
// control, named by the control's ID literal and allocated at program start (only the
// browser's is fixed, 9001), and one pointer per control. The frame carries them (it
// derives from this record), so they stay reachable as the frame's members; the settings
// panel and the image pane fill in the pointers of the controls they make, the frame
// those of its own windows.
#pragma once

class KrevoWebControl;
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

struct FormControls {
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

    // The frame's own windows.
    wxButton* Button = nullptr;
    wxGauge* Gauge1 = nullptr;
    wxButton* ButtonNew = nullptr;
    wxStatusBar* StatusBar1 = nullptr;
    KrevoWebControl* Browser = nullptr; // the preview
    // The settings panel and its controls (SettingsPanel).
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
    // The image pane and its view (ImagePane).
    wxPanel* PanelImage = nullptr;
    wxStaticBitmap* StaticBitmapView = nullptr;
};
