#pragma once

#include <QString>

// SDL thread, after SDL_Init: adds the controller mappings of the user's gamecontrollerdb.txt (SDL's
// community format, one controller per line) when the file exists, so that users can add controllers
// SDL does not know. Says on standard output what it did; a missing or unreadable file changes nothing.
// An empty path looks nowhere and says nothing. Returns the number of mappings added.
int addMappingDatabase(const QString& path);
