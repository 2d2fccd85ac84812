#include "ui/art_bar.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wrapsizer.h>

#include "engine/paste_target.h"
#include "engine/run_settings.h"
#include "status/status_text.h"
#include "ui/run_report.h"

namespace {

// Room around each control group of the bar, and between two groups on one line.
constexpr int kArtBarMargin = 4;
constexpr int kArtBarGroupGap = 8;

// "(all of 12)" while the whole art is chosen, "of 12" for one box.
wxString BoxCountText(long chosen, size_t boxes)
{
    const wxString count = FormatCount(static_cast<double>(boxes));
    return chosen == 0 ? wxString::Format(_("(all of %s)"), count) : wxString::Format(_("of %s"), count);
}

// The targets in the order of kPasteTargets, then Custom.
wxArrayString PasteTargetLabels()
{
    wxArrayString labels;
    // Each place with its limit: a box holds this many characters there.
    for (const PasteTarget& target : kPasteTargets) {
        wxString label = wxGetTranslation(target.label);
        if (target.limitCount > 0)
            label += wxString::Format(_(" (%s chars)"), FormatCount(static_cast<double>(target.limits[0].maximum)));
        labels.Add(label);
    }
    labels.Add(_("Custom"));
    return labels;
}

} // namespace

ArtBar::ArtBar(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "ID_PANELART")
{
    CreateControls();
    // Laid out by LayOut, which also asks for the bar's height.
    SetAutoLayout(false);
    BindActions();
    ShowCustom();
}

void ArtBar::CreateControls()
{
    const wxPoint at = wxDefaultPosition;
    const wxSize size = wxDefaultSize;
    const int centre = wxALIGN_CENTER_VERTICAL;

    // The Paste into group: the target's label and choice, then the custom count.
    auto* pasteGroup = new wxBoxSizer(wxHORIZONTAL);
    auto* customGroup = new wxBoxSizer(wxHORIZONTAL);
    auto* pasteLabel = new wxStaticText(this, wxID_ANY, _("Paste into"), at, size, 0, "ID_STATICTEXTPASTE");
    m_target = new wxChoice(this, wxID_ANY, at, size, PasteTargetLabels(), 0, wxDefaultValidator,
                            "ID_CHOICETARGET");
    m_target->SetSelection(0);
    // As wide as GTK needs for the digits of the largest count and the two buttons.
    m_custom = new wxSpinCtrl(this, wxID_ANY, wxString::Format("%ld", kCustomTargetStart), at, size,
                              wxSP_ARROW_KEYS, kCustomTargetRange.minimum, kCustomTargetRange.maximum,
                              kCustomTargetStart, "ID_SPINCTRLCUSTOM");
    m_customUnit = new wxStaticText(this, wxID_ANY, _("chars"), at, size, 0, "ID_STATICTEXTCUSTOM");
    pasteGroup->Add(pasteLabel, 0, centre | wxRIGHT, 6);
    pasteGroup->Add(m_target, 0, centre);
    customGroup->Add(m_custom, 0, centre | wxRIGHT, 4);
    customGroup->Add(m_customUnit, 0, centre);

    m_dark = new wxCheckBox(this, wxID_ANY, _("Dark background"), at, size, 0, wxDefaultValidator,
                            "ID_CHECKBOXDARK");
    m_dark->SetToolTip(_("Art for a dark theme, shown as such a chat shows it: light text on a dark ground; "
                         "Photo and Black and white put the marks where the picture is light"));

    auto* boxGroup = new wxBoxSizer(wxHORIZONTAL);
    m_boxLabel = new wxStaticText(this, wxID_ANY, _("Box"), at, size, 0, "ID_STATICTEXTBOX");
    m_box = new wxSpinCtrl(this, wxID_ANY, "0", at, wxSize(120, -1), wxSP_ARROW_KEYS, 0, 0, 0, "ID_SPINCTRLBOX");
    m_box->SetToolTip(_("The box that Copy takes; 0 takes the whole art"));
    // Made with a wide count, so that the row keeps room for the counts of large art.
    m_boxCount = new wxStaticText(this, wxID_ANY, BoxCountText(0, 99999), at, size, 0, "ID_STATICTEXTBOXCOUNT");
    m_copy = new wxButton(this, wxID_ANY, _("Copy"), at, size, wxBU_EXACTFIT, wxDefaultValidator, "ID_BUTTONCOPY");
    m_copy->SetToolTip(_("Put the art, or the box chosen, on the clipboard as plain text (Ctrl+Shift+C)"));
    m_save = new wxButton(this, wxID_ANY, _("Save As..."), at, size, wxBU_EXACTFIT, wxDefaultValidator,
                          "ID_BUTTONSAVE");
    m_save->SetToolTip(_("Write the art to a text file (.txt), a document (.xhtml, .html) or a picture (.png) "
                         "(Ctrl+S)"));
    auto* descriptionGroup = new wxBoxSizer(wxHORIZONTAL);
    auto* descriptionLabel =
        new wxStaticText(this, wxID_ANY, _("Description:"), at, size, 0, "ID_STATICTEXTDESCRIPTION");
    m_description = new wxTextCtrl(this, wxID_ANY, wxString(), at, wxSize(220, -1), 0, wxDefaultValidator,
                                   "ID_TEXTCTRLDESCRIPTION");
    m_description->SetToolTip(_("What the art shows, for those who cannot see it: the saved page and picture "
                                "carry it, and Copy adds it when Edit > Add description when copying is ticked"));
    descriptionGroup->Add(descriptionLabel, 0, centre | wxRIGHT, 6);
    descriptionGroup->Add(m_description, 0, centre);
    // The advice when a line is longer than the place takes, and its button.
    m_advice = new wxStaticText(this, wxID_ANY, wxString(), at, size, 0, "ID_STATICTEXTADVICE");
    m_advice->SetForegroundColour(wxColour(160, 40, 0));
    m_fit = new wxButton(this, wxID_ANY, FittingColumnsLabel(kColumnsRange.maximum), at, size, wxBU_EXACTFIT,
                         wxDefaultValidator, "ID_BUTTONFIT");
    // The preview's zoom, as wide as its widest text.
    m_zoom = new wxStaticText(this, wxID_ANY, _("Laying out the art..."), at, wxDefaultSize, wxST_NO_AUTORESIZE,
                              "ID_STATICTEXTZOOM");
    m_zoom->SetMinSize(m_zoom->GetBestSize());
    m_zoom->SetLabel(wxString());
    m_zoom->SetToolTip(_("The preview's zoom: View > Fit to Pane (Ctrl+F) shows the whole art"));
    // Exactly as wide as their labels and a little room on both sides.
    for (wxButton* button : {m_copy, m_save, m_fit})
        button->SetMinSize(wxSize(button->GetBestSize().x + 16, -1));
    boxGroup->Add(m_boxLabel, 0, centre | wxRIGHT, 6);
    boxGroup->Add(m_box, 0, centre | wxRIGHT, 4);
    boxGroup->Add(m_boxCount, 0, centre);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_copy, 0, centre | wxRIGHT, 4);
    buttons->Add(m_save, 0, centre);

    // The groups one after the other, on as many lines as the bar's width asks: one line
    // beside a wide preview, up to one line a group beside a narrow one. A group is never
    // split, and a line does not start with the space between groups.
    auto* bar = new wxWrapSizer(wxHORIZONTAL, wxREMOVE_LEADING_SPACES);
    bar->Add(pasteGroup, 0, centre | wxALL, kArtBarMargin);
    bar->Add(customGroup, 0, centre | wxALL, kArtBarMargin);
    bar->AddSpacer(kArtBarGroupGap);
    bar->Add(m_dark, 0, centre | wxALL, kArtBarMargin);
    bar->AddSpacer(kArtBarGroupGap);
    bar->Add(boxGroup, 0, centre | wxALL, kArtBarMargin);
    bar->AddSpacer(kArtBarGroupGap);
    bar->Add(buttons, 0, centre | wxALL, kArtBarMargin);
    bar->AddSpacer(kArtBarGroupGap);
    bar->Add(descriptionGroup, 0, centre | wxALL, kArtBarMargin);
    bar->AddSpacer(kArtBarGroupGap);
    auto* advice = new wxBoxSizer(wxHORIZONTAL);
    advice->Add(m_advice, 0, centre | wxRIGHT, 6);
    advice->Add(m_fit, 0, centre);
    bar->Add(advice, 0, centre | wxALL, kArtBarMargin);
    bar->AddSpacer(kArtBarGroupGap);
    bar->Add(m_zoom, 0, centre | wxALL, kArtBarMargin);
    SetSizer(bar);
}

void ArtBar::BindActions()
{
    m_target->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        ShowCustom();
        Call(onTargetChosen);
    });
    const auto customChanged = [this](wxCommandEvent&) {
        if (onChanged)
            onChanged(SettingChange::Moving);
    };
    m_custom->Bind(wxEVT_SPINCTRL, customChanged);
    m_custom->Bind(wxEVT_TEXT, customChanged);
    m_dark->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { Call(onDarkChanged); });
    m_box->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent&) { ShowBoxCount(); });
    m_copy->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Call(onCopy); });
    m_save->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Call(onSaveAs); });
    m_fit->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Call(onUseFittingColumns); });
    // The bar is laid out here, not by the panel's own layout.
    Bind(wxEVT_SIZE, [this](wxSizeEvent&) { LayOut(); });
}

void ArtBar::Call(const std::function<void()>& call)
{
    if (call)
        call();
}

void ArtBar::ReadState(PanelState& state) const
{
    state.target = std::clamp(m_target->GetSelection(), 0, kCustomTargetIndex);
    state.customCharacters = m_custom->GetValue();
    state.darkBackground = m_dark->GetValue();
}

void ArtBar::ApplyState(const PanelState& state)
{
    m_target->SetSelection(std::clamp(state.target, 0, kCustomTargetIndex));
    m_custom->SetValue(static_cast<int>(state.customCharacters));
    m_dark->SetValue(state.darkBackground);
    ShowCustom();
}

void ArtBar::ShowZoom(const wxString& text)
{
    if (m_zoom->GetLabel() != text)
        m_zoom->SetLabel(text);
}

void ArtBar::AllowTargets(bool allowed)
{
    m_target->Enable(allowed);
}

void ArtBar::ShowCustom()
{
    const bool custom = m_target->GetSelection() == kCustomTargetIndex;
    m_custom->Enable(custom);
    if (m_custom->IsShown() != custom) {
        m_custom->Show(custom);
        m_customUnit->Show(custom);
        LayOut();
    }
}

void ArtBar::ShowArt(const KeptArt& art, bool ready)
{
    m_copy->Enable(ready);
    m_save->Enable(ready);
    m_boxes = art.made ? art.boxes.Count() : 0;
    const bool boxes = ready && m_boxes > 1;
    m_box->SetRange(0, static_cast<int>(m_boxes));
    m_box->SetValue(0);
    m_box->Enable(boxes);
    m_boxLabel->Enable(boxes);
    m_boxCount->SetLabel(BoxCountText(0, m_boxes));
    m_boxCount->Enable(boxes);
    const bool offer = ready && art.fittingColumns > 0;
    if (offer) {
        m_advice->SetLabel(wxString::Format(_("A line is too long for %s:"), wxGetTranslation(art.settings.target.label)));
        m_fit->SetLabel(FittingColumnsLabel(art.fittingColumns));
        m_fit->SetToolTip(OverLongLineSentence(art.boxes, art.settings.target, art.fittingColumns));
    }
    m_advice->Show(offer);
    m_fit->Show(offer);
    LayOut();
}

void ArtBar::ShowBoxCount()
{
    m_boxCount->SetLabel(BoxCountText(m_box->GetValue(), m_boxes));
    LayOut();
}

long ArtBar::ChosenBox() const
{
    return m_box->GetValue();
}

bool ArtBar::DarkBackground() const
{
    return m_dark->GetValue();
}

std::string ArtBar::Description() const
{
    return m_description->GetValue().utf8_string();
}

void ArtBar::SetDescription(const wxString& description)
{
    m_description->ChangeValue(description);
}

void ArtBar::LayOut()
{
    const wxSize client = GetClientSize();
    if (client.x <= 0)
        return;
    wxSizer* bar = GetSizer();
    bar->InformFirstDirection(wxHORIZONTAL, client.x, wxDefaultCoord);
    const wxSize needed = bar->CalcMin();
    // Laid out at the height its lines need even while the bar is still lower (when the
    // window has just become narrower), so that no control is squeezed below the height
    // GTK can draw it at; the bar grows to it right after.
    bar->SetDimension(wxPoint(0, 0), wxSize(client.x, std::max(client.y, needed.y)));
    if (onSizeNeeded)
        onSizeNeeded(needed);
}

void ArtBar::ChooseTarget(int index)
{
    m_target->SetSelection(index);
    ShowCustom();
    Call(onTargetChosen);
}

void ArtBar::EnterCustomCharacters(long characters)
{
    m_custom->SetValue(static_cast<int>(characters));
    if (onChanged)
        onChanged(SettingChange::Moving);
}

void ArtBar::TickDark(bool ticked)
{
    m_dark->SetValue(ticked);
    Call(onDarkChanged);
}

void ArtBar::ChooseBox(long box)
{
    m_box->SetValue(static_cast<int>(box));
    ShowBoxCount();
}

void ArtBar::ClickCopy()
{
    Call(onCopy);
}

void ArtBar::ClickSaveAs()
{
    Call(onSaveAs);
}

void ArtBar::ClickFittingColumns()
{
    Call(onUseFittingColumns);
}
