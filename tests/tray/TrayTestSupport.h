#pragma once

#include <QPoint>
#include <QProcess>
#include <QStringList>

// A desktop program the tray tests start and stop: a tray host or a window manager. It ends with the
// object.
class HostProcess {
public:
    HostProcess(const QString& program, const QStringList& arguments);
    ~HostProcess();
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    bool isRunning() const;

private:
    QProcess m_process;
};

// Where an X window is: whether a host has reparented it (it is not a child of the root window) and shows
// it, and its centre on the screen.
struct WindowPlace {
    bool isEmbedded = false;
    QPoint center;
};
WindowPlace placeOf(unsigned long xWindow);

// The names of the states in the window's _NET_WM_STATE property.
QStringList netWmState(unsigned long xWindow);
// The window the window manager has made active (its _NET_ACTIVE_WINDOW), 0 for none.
unsigned long activeWindow();
// Asks the window manager to make the window active, as a pager or task bar does.
void requestActivation(unsigned long xWindow);
// Whether a window manager runs (it owns the WM_S0 selection).
bool hasWindowManager();
// Whether the window manager takes a window mapped now into a frame of its own (within half a second).
// Under load openbox can own WM_S0 and yet never manage the windows mapped while it was starting up.
bool managesNewWindows();

// Input through XTest, as a user's on the X server of DISPLAY.
void clickAt(QPoint globalPosition, int button);
// Presses the keys (X keysyms) in order and releases them in reverse.
void typeChord(const QList<unsigned long>& keysyms);
