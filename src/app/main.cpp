// Entry point of the window program.
#include "app/krevo_app.h"

wxIMPLEMENT_APP(KrevoImgApp);
