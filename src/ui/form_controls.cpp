/*
 * Gives each FormControls id constant its value, one call to wxNewId apiece, made while the
 * program's static objects are initialised, so each is a fresh id from the library's counter. Only
 * ID_BROWSER is a fixed number, set in the header.
 */
#include "ui/form_controls.h"

#include <wx/utils.h>

// These are set during dynamic initialisation, so code in another file's static initialiser may
// read them before they hold their ids. Read them only once main has started.
const long FormControls::ID_BUTTON = wxNewId();
const long FormControls::ID_GAUGE1 = wxNewId();
const long FormControls::ID_SLIDER = wxNewId();
const long FormControls::ID_STATICTEXTREDUCE = wxNewId();
const long FormControls::ID_STATICTEXT = wxNewId();
const long FormControls::ID_STATICTEXTWH = wxNewId();
const long FormControls::ID_STATICTEXTINFO = wxNewId();
const long FormControls::ID_SLIDERWIDTH = wxNewId();
const long FormControls::ID_STATICTEXTWIDTH = wxNewId();
const long FormControls::ID_STATICTEXTHEIGHT = wxNewId();
const long FormControls::ID_SLIDERHEIGHT = wxNewId();
const long FormControls::ID_STATICTEXTMISC = wxNewId();
const long FormControls::ID_CHECKBOXSPEED = wxNewId();
const long FormControls::ID_CHECKBOXCROP = wxNewId();
const long FormControls::ID_RADIOBUTTON1 = wxNewId();
const long FormControls::ID_RADIOBUTTON2 = wxNewId();
const long FormControls::ID_STATICTEXTFILL = wxNewId();
const long FormControls::ID_RADIOBUTTON3 = wxNewId();
const long FormControls::ID_RADIOBUTTON4 = wxNewId();
const long FormControls::ID_CHECKBOXPRE = wxNewId();
const long FormControls::ID_STATICTEXTLABEL = wxNewId();
const long FormControls::ID_CHECKBOXBORDER = wxNewId();
const long FormControls::ID_CHECKBOXBLUR = wxNewId();
const long FormControls::ID_CHECKBOXSPLIT = wxNewId();
const long FormControls::ID_SPINCTRLSPLIT = wxNewId();
const long FormControls::ID_STATICTEXTSPLIT = wxNewId();
const long FormControls::ID_CHECKBOXAR = wxNewId();
const long FormControls::ID_PANEL1 = wxNewId();
const long FormControls::ID_BUTTONNEW = wxNewId();
const long FormControls::ID_STATICBITMAPVIEW = wxNewId();
const long FormControls::ID_PANELIMAGE = wxNewId();
const long FormControls::ID_STATUSBAR1 = wxNewId();
