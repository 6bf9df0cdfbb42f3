#pragma once

#include <QIcon>

// The pictures of the main window, drawn here rather than shipped as files:
// the tool bar's four images and the glyphs of its bitmap buttons.

QIcon toolImageOpenTournament(); // image 0: a score sheet coming out of a folder
QIcon toolImageOpenDatabase();   // image 1: a gingerbread-brown database drum
QIcon toolImageExit();           // image 2: an arrow leaving through a door
QIcon toolImageAbout();          // image 3: "i" in a blue circle

QIcon glyphStart();        // a green triangle: start watching
QIcon glyphStop();         // a red square: stop watching
QIcon glyphIdentifiers();  // a member's card: read the identifiers
