#pragma once

#include "model/AppLanguage.h"

#include <QToolButton>

class LocalizationManager;
class QMenu;

// The header's language menu: a blue button showing a globe and the current language's code ("EN" /
// "中文") that opens a menu of the languages by their own names, the current one checked. Choosing one sets
// the interface language. On the accessibility bus the button is named "Language: English" (in the
// interface language), has the menu and its two items as children (the current one in the checked state)
// and opens the menu from its "show menu" action, none of which Qt's own description of a button whose
// menu pops up at once does. Main thread only.
class LanguageMenuButton : public QToolButton {
    Q_OBJECT

public:
    explicit LanguageMenuButton(LocalizationManager& localization, QWidget* parent = nullptr);

    QMenu* languageMenu() const { return m_menu; }
    // The menu's entry for `language`.
    QAction* actionFor(AppLanguage language) const;
    // Opens the menu below the button and returns at once (a click opens it and waits for a choice).
    void popUpMenu();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    LocalizationManager& m_localization;
    QMenu* m_menu;
};
