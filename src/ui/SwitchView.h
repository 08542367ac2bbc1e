#pragma once

#include "model/AppLanguage.h"
#include "ui/PanelTexts.h"

#include <QWidget>

class LocalizationManager;
class QCheckBox;

// The content of a card with one switch: a centred checkbox titled in the interface language over a
// detail shown only while the switch is on. A click hands the new state to turn() and then shows the
// switch's state again (a switch may refuse to turn). Subclasses provide the switch and the detail, call
// refresh() at the end of their constructor and whenever the switch changes. Main thread only.
class SwitchView : public QWidget {
    Q_OBJECT

protected:
    // `description` says what the switch does, for a screen reader.
    SwitchView(const QString& checkboxName, PanelText title, PanelText description,
               LocalizationManager& localization, QWidget* parent);

    // Puts `detail` below the checkbox; once, from the subclass's constructor.
    void setDetail(QWidget* detail, Qt::Alignment alignment = {});
    // Shows the switch's state and the texts in the current language.
    void refresh();

private:
    virtual bool isOn() const = 0;
    virtual void turn(bool on) = 0;
    // The detail's texts, if it has any that follow the language.
    virtual void retranslateDetail(AppLanguage) {}

    LocalizationManager& m_localization;
    PanelText m_title;
    PanelText m_description;
    QCheckBox* m_checkbox;
    QWidget* m_detail = nullptr;
};
