// The application object: start-up and hand-over to the main window.
#pragma once

#include <wx/app.h>

class KrevoImgApp : public wxApp {
public:
    bool OnInit() override;
};
