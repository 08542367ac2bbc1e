#pragma once

#include "model/AppLanguage.h"
#include "ui/PanelTexts.h"

#include <QWidget>

#include <functional>

class ThemedLabel;
class QSlider;

// One setting of the stick panel: "NAME: value" over a slider. The slider moves over the indices of a
// decimal grid lo, lo + step, ... hi, given in hundredths, so every value written is the float nearest
// to a grid value and the label never shows binary drift. On the accessibility bus the slider is named
// after the setting and reports the setting's value and range, not its index. Main thread only.
class StickSlider : public QWidget {
    Q_OBJECT

public:
    struct Grid {
        int loHundredths;
        int hiHundredths;
        int stepHundredths;
        int decimals;  // of the label
    };
    struct Texts {
        PanelText name;         // shown before the value
        PanelText description;  // what the setting does, for a screen reader
    };

    StickSlider(Texts texts, Grid grid, std::function<void(float)> write, QWidget* parent = nullptr);

    // Shows the setting's current value.
    void showValue(float value);
    void setLanguage(AppLanguage language);

    QSlider* slider() const { return m_slider; }
    QString labelText() const;
    const Grid& grid() const { return m_grid; }
    // The value shown, and as the label writes it.
    float value() const { return m_value; }
    QString valueText() const;

    // The grid value at `index`; the nearest index to `value`.
    static float valueAt(const Grid& grid, int index);
    static int indexOf(const Grid& grid, float value);

private:
    void updateLabel();

    Texts m_texts;
    Grid m_grid;
    std::function<void(float)> m_write;
    float m_value = 0.0f;
    AppLanguage m_language = AppLanguage::english;
    ThemedLabel* m_label;
    QSlider* m_slider;
};
