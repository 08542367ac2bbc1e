#include "ui/KeyPickerCell.h"

#include "ui/AppTheme.h"
#include "ui/Fonts.h"
#include "ui/PanelTexts.h"
#include "ui/RetroFrame.h"

#include <QPainter>

namespace {

constexpr int kTextMargin = 4;

}  // namespace

KeyPickerCell::KeyPickerCell(KeyboardKey key, bool isCurrent, QWidget* parent)
    : KeyPickerCell(
          QStringLiteral("keyPickerCell.") + rawValue(key),
          [key](AppLanguage language) { return displayName(key, language); },
          [](AppLanguage language) { return PanelTexts::Accessible::currentKey.in(language); }, isCurrent,
          parent) {
    m_key = key;
}

KeyPickerCell::KeyPickerCell(const QString& objectName, Label label, Label description, bool isCurrent,
                             QWidget* parent)
    : QAbstractButton(parent),
      m_label(std::move(label)),
      m_description(std::move(description)),
      m_isCurrent(isCurrent) {
    setObjectName(objectName);
    setFont(Fonts::system(11, QFont::Bold));
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    // A mouse control, as drawn: it shows no focus, so it takes none (Space would click it unseen).
    setFocusPolicy(Qt::NoFocus);
}

void KeyPickerCell::setCurrent(bool isCurrent) {
    if (isCurrent != m_isCurrent) {
        m_isCurrent = isCurrent;
        describe();
        update();
    }
}

QColor KeyPickerCell::fill() const {
    return m_isCurrent ? AppTheme::secondaryAccent() : AppTheme::cardBackground();
}

QColor KeyPickerCell::textColor() const {
    return m_isCurrent ? QColor(Qt::white) : AppTheme::text();
}

void KeyPickerCell::setLanguage(AppLanguage language) {
    m_language = language;
    setText(m_label(language).toUpper());
    describe();
    updateGeometry();
    update();
}

// A key's cell says only whether it is the current key; another cell says what it does, and whether it is
// chosen.
void KeyPickerCell::describe() {
    if (m_key) {
        setAccessibleDescription(m_isCurrent ? m_description(m_language) : QString());
    } else {
        const QString chosen = PanelTexts::Accessible::chosenOption.in(m_language);
        setAccessibleDescription(m_isCurrent ? chosen + QStringLiteral(". ") + m_description(m_language)
                                             : m_description(m_language));
    }
}

QSize KeyPickerCell::sizeHint() const {
    return {fontMetrics().horizontalAdvance(text()) + 2 * (kBorderWidth + kTextMargin), kHeight};
}

QSize KeyPickerCell::minimumSizeHint() const {
    return {2 * kBorderWidth, kHeight};
}

void KeyPickerCell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    RetroFrame::paint(painter, rect(), fill(), kBorderWidth);
    painter.setPen(textColor());
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}
