#pragma once

#include <QString>

// True when `display` (a DISPLAY value) names an X server that accepts a connection from this process.
// Opens and closes a connection of its own. Any thread.
bool canOpenX11Display(const QString& display);
