// SIGTERM, SIGINT and SIGHUP end the program as closing its window does: the window goes
// with everything it cleans up (the preview's copy of the document in the temporary
// folder, the runs' threads). The signal handler only writes a byte to a pipe; the event
// loop watches the pipe's other end and closes the window from there.
#pragma once

// Installs the handlers. Called once, from the GUI thread, once the application exists.
void CloseOnEndingSignals();
