#pragma once

#include <QObject>

#include <functional>

// What the status menu's items run: the three actions the window supplies. Main thread only.
class MenuBarActionHandler : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    void setToggleAction(std::function<void()> action);
    void setShowWindowAction(std::function<void()> action);
    void setQuitAction(std::function<void()> action);

public slots:
    // Each runs its stored action, or does nothing when none is stored.
    void toggleMapping();
    void showWindow();
    void quit();

private:
    std::function<void()> m_toggleAction;
    std::function<void()> m_showWindowAction;
    std::function<void()> m_quitAction;
};
