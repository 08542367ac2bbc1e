#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

// Takes widgets away from assistive technology while they stay on screen, as a modal layer drawn over
// them needs: while covered, each of them and every widget in it reports to the accessibility bus that it
// is not showing and cannot take the focus, and offers no action; its role, name and description stay what
// they were. Nothing about the widgets themselves changes (not their visibility, focus or geometry), so
// they are drawn and laid out exactly as before. Uncovering (or the end of the cover) gives them back
// Qt's own accessible interfaces. Main thread only.
class AccessibleCover {
public:
    AccessibleCover() = default;
    ~AccessibleCover();
    AccessibleCover(const AccessibleCover&) = delete;
    AccessibleCover& operator=(const AccessibleCover&) = delete;

    // Covers `widgets` and the widgets in them now (not those in windows of their own, such as a popup
    // menu).
    void cover(const QList<QWidget*>& widgets);
    void uncover();

private:
    QList<QPointer<QWidget>> m_roots;    // the widgets given to cover()
    QList<QPointer<QWidget>> m_covered;  // they and every widget in them
};
