#pragma once

#include "ui/FramedBox.h"

class LanguageMenuButton;
class LocalizationManager;
class ThemedLabel;

// The header across the top of the window: the program's icon and title, the version line, the global hot
// key hint, the language menu and four colour squares. Redraws in the new language when it changes. Main
// thread only.
class HeaderView : public FramedBox {
    Q_OBJECT

public:
    static constexpr int kShadowOffset = 8;

    explicit HeaderView(LocalizationManager& localization, QWidget* parent = nullptr);

    LanguageMenuButton* languageMenuButton() const { return m_languageMenu; }

private:
    void refresh();

    LocalizationManager& m_localization;
    ThemedLabel* m_icon;
    ThemedLabel* m_title;
    ThemedLabel* m_versionLine;
    ThemedLabel* m_hotkeyTitle;
    ThemedLabel* m_hotkeyHint;
    LanguageMenuButton* m_languageMenu;
};
