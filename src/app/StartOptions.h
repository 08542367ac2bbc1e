#pragma once

// How a start of the program (a command line without a control verb) sets it up. Without options every
// mode starts as always: mapping off, stick control off, outside menu-bar mode.
struct StartOptions {
    // --menu-bar: MENU_BAR_MODE is ticked before the window is shown, as if the user had ticked it (where
    // the desktop has no status area, the mode is refused with its usual line and the window opens normally).
    bool menuBarMode = false;
};
