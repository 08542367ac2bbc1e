#pragma once

// Before the window: is there a display Qt's platform can open? Says so in one line when there is none.
// Main thread, before the QApplication exists.
bool checkDisplayBeforeStart();
