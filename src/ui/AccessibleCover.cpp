#include "ui/AccessibleCover.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>

namespace {

// How a covered widget was described before it was covered.
struct Description {
    QPointer<QObject> object;  // null once the widget is gone, so a new object at its address is not covered
    QAccessible::Role role = QAccessible::Client;
    QString name;
    QString description;
};

// The covered widgets of every cover, by object; main thread only, as Qt's accessibility is.
QHash<const QObject*, Description>& coveredWidgets() {
    static QHash<const QObject*, Description> widgets;
    return widgets;
}

// A widget under a modal layer: there for the tree, neither shown nor reachable.
class CoveredWidget : public QAccessibleWidget {
public:
    CoveredWidget(QWidget* widget, const Description& description)
        : QAccessibleWidget(widget, description.role),
          m_name(description.name),
          m_description(description.description) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        state.focusable = false;
        state.focused = false;
        return state;
    }
    QString text(QAccessible::Text text) const override {
        switch (text) {
            case QAccessible::Name:
                return m_name;
            case QAccessible::Description:
                return m_description;
            default:
                return QAccessibleWidget::text(text);
        }
    }
    QStringList actionNames() const override { return {}; }
    void doAction(const QString&) override {}

private:
    QString m_name;
    QString m_description;
};

QAccessibleInterface* accessibleCoveredWidget(const QString&, QObject* object) {
    const auto covered = coveredWidgets().constFind(object);
    if (covered == coveredWidgets().constEnd() || covered->object != object) {
        return nullptr;
    }
    return new CoveredWidget(static_cast<QWidget*>(object), *covered);
}

// Qt makes a widget's interface once and keeps it: dropping it makes the next question build a new one,
// through the factories then installed.
void dropInterface(QObject* object) {
    if (QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(object)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(interface));
    }
}

void announceVisibility(QWidget* widget) {
    QAccessible::State changed;
    changed.invisible = true;
    QAccessibleStateChangeEvent event(widget, changed);
    QAccessible::updateAccessibility(&event);
}

}  // namespace

AccessibleCover::~AccessibleCover() {
    uncover();
}

void AccessibleCover::cover(const QList<QWidget*>& widgets) {
    uncover();
    // Asked first, before the factories of the panels' own controls (the latest installed is asked first).
    QAccessible::removeFactory(&accessibleCoveredWidget);
    QAccessible::installFactory(&accessibleCoveredWidget);
    for (QWidget* root : widgets) {
        QList<QWidget*> all = root->findChildren<QWidget*>();
        all.prepend(root);
        for (QWidget* widget : std::as_const(all)) {
            // A popup menu is a window of its own, shown over the layer when it is shown at all.
            QAccessibleInterface* own =
                widget->window() != root->window() ? nullptr : QAccessible::queryAccessibleInterface(widget);
            if (!own) {
                continue;
            }
            coveredWidgets().insert(widget, {widget, own->role(), own->text(QAccessible::Name),
                                             own->text(QAccessible::Description)});
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(own));
            m_covered.append(widget);
        }
        m_roots.append(root);
        announceVisibility(root);
    }
}

void AccessibleCover::uncover() {
    for (const QPointer<QWidget>& widget : std::as_const(m_covered)) {
        if (widget) {
            dropInterface(widget);
            coveredWidgets().remove(widget);
        }
    }
    m_covered.clear();
    // Widgets deleted while covered leave their entries behind.
    coveredWidgets().removeIf(
        [](QHash<const QObject*, Description>::iterator covered) { return !covered->object; });
    for (const QPointer<QWidget>& root : std::as_const(m_roots)) {
        if (root) {
            announceVisibility(root);
        }
    }
    m_roots.clear();
}
