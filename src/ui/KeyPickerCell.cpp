#include "ui/KeyPickerCell.h"

#include "ui/AppTheme.h"
#include "ui/FocusFrame.h"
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
    setFocusPolicy(Qt::StrongFocus);
    FocusFrame::attach(this);
}

void KeyPickerCell::setCurrent(bool isCurrent) {
    if (isCurrent != m_isCurrent) {
        m_isCurrent = isCurrent;
        describe();
        update();
    }
}

QColor KeyPickerCell::fill() const {
    if (m_isCurrent) {
        return AppTheme::secondaryAccent();
    }
    return isChecked() ? AppTheme::text() : AppTheme::cardBackground();
}

QColor KeyPickerCell::textColor() const {
    return m_isCurrent || isChecked() ? QColor(Qt::white) : AppTheme::text();
}

void KeyPickerCell::setLanguage(AppLanguage language) {
    m_language = language;
    setText(m_label(language).toUpper());
    describe();
    updateGeometry();
    update();
}

// A key's cell says only whether it is the current key; another cell says what it does (a mode or
// modifier's being chosen is its checked state).
void KeyPickerCell::describe() {
    if (m_key) {
        setAccessibleDescription(m_isCurrent ? m_description(m_language) : QString());
    } else {
        setAccessibleDescription(m_description(m_language));
    }
}

void KeyPickerCell::nextCheckState() {
    // The chosen state comes from the picker's owner (setChecked), never from the click itself.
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
