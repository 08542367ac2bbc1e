#include "ui/MappingRow.h"

#include "ui/AppTheme.h"
#include "ui/ElidedLabel.h"
#include "ui/FocusFrame.h"
#include "ui/Fonts.h"
#include "ui/FramedBox.h"
#include "ui/MappingLabel.h"
#include "ui/PanelTexts.h"
#include "ui/SymbolImage.h"
#include "ui/ThemedLabel.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

constexpr int kNameSpacing = 8;
// The gaps before the HOLD tag and before the chevron: the name cell's.
constexpr int kHoldTagSpacing = kNameSpacing;
constexpr int kChevronHeight = 10;
constexpr double kChevronOpacity = 0.3;
constexpr double kUnmappedOpacity = 0.5;
constexpr double kHighlightOpacity = 0.1;

}  // namespace

MappingRow::MappingRow(GamepadButton button, QWidget* parent)
    : QAbstractButton(parent),
      m_button(button),
      m_marker(new FramedBox(AppTheme::secondaryText(), 0, Qt::transparent, 0, this)),
      m_name(new ThemedLabel(Fonts::system(13, QFont::Bold), AppTheme::text(), this)),
      m_keyCell(new FramedBox(AppTheme::cardBackground(), 0, Qt::transparent, 0, this)),
      m_key(new ElidedLabel(Fonts::system(13, QFont::Black), AppTheme::secondaryAccent(), m_keyCell)),
      m_holdTag(new ThemedLabel(Fonts::system(10, QFont::Black), AppTheme::accent(), m_keyCell)) {
    setObjectName(QStringLiteral("mappingRow.") + rawValue(button));
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // A button's roles would make its labels draw in the button text colour, not their own.
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* nameCell = new QWidget(this);
    nameCell->setFixedWidth(kNameLeadingMargin + kNameWidth);
    auto* name = new QHBoxLayout(nameCell);
    name->setContentsMargins(kNameLeadingMargin, 0, 0, 0);
    name->setSpacing(kNameSpacing);
    m_marker->setParent(nameCell);
    m_marker->setFixedSize(kMarkerSize, kMarkerSize);
    m_name->setParent(nameCell);
    name->addWidget(m_marker);
    name->addWidget(m_name, 1);
    row->addWidget(nameCell);

    // paintEvent draws the rule in this gap.
    row->addSpacing(kRuleWidth);

    auto* key = new QHBoxLayout(m_keyCell);
    key->setContentsMargins(kKeyMargin, 0, kKeyMargin, 0);
    key->setSpacing(0);
    key->addWidget(m_key);
    key->addSpacing(kHoldTagSpacing);
    m_holdTag->setObjectName(QStringLiteral("holdTag"));
    m_holdTag->hide();
    key->addWidget(m_holdTag);
    key->addStretch(1);
    key->addSpacing(kHoldTagSpacing);
    auto* chevron = new QLabel(m_keyCell);
    chevron->setPixmap(SymbolImage::pixmap(QStringLiteral("chevron.right"), kChevronHeight,
                                           AppTheme::withOpacity(AppTheme::borderColor(), kChevronOpacity),
                                           devicePixelRatioF()));
    key->addWidget(chevron);
    // The key cell and the closing space share what the name cell leaves.
    row->addWidget(m_keyCell, 1);
    row->addStretch(1);

    // Clicks anywhere on the row reach the row.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    FocusFrame::attach(this);
}

void MappingRow::display(const std::optional<MappingAction>& action, bool highlighted, AppLanguage language) {
    m_highlighted = highlighted;
    m_marker->setFill(highlighted ? AppTheme::accent() : AppTheme::secondaryText());
    m_keyCell->setFill(highlighted ? AppTheme::withOpacity(AppTheme::accent(), kHighlightOpacity)
                                   : AppTheme::cardBackground());
    m_name->setText(displayName(m_button, language));
    const bool held = action && action->behavior == MappingBehavior::hold;
    m_holdTag->setText(PanelTexts::holdMode.in(language));
    m_holdTag->setVisible(held);
    // The row is one control: its name says the button and what it sends, as the row shows them.
    QString sends = action ? mappingLabel(*action, language) : PanelTexts::Accessible::noKey.in(language);
    if (held) {
        sends += QStringLiteral(", ") + PanelTexts::Accessible::held.in(language);
    }
    setAccessibleName(displayName(m_button, language) + QStringLiteral(": ") + sends);
    setAccessibleDescription(PanelTexts::Accessible::mappingRow.in(language));
    // A label cut short by the cell is whole in the tooltip (and in the accessible name above).
    setToolTip(action ? mappingLabel(*action, language) : QString());
    if (action) {
        m_key->setText(mappingLabel(*action, language));
        m_key->setColor(AppTheme::secondaryAccent());
    } else {
        m_key->setText(QString::fromUtf8(PanelTexts::unmappedKey));
        m_key->setColor(AppTheme::withOpacity(AppTheme::secondaryText(), kUnmappedOpacity));
    }
}

void MappingRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(QRect(kNameLeadingMargin + kNameWidth, 0, kRuleWidth, height()),
                     AppTheme::borderColor());
}
