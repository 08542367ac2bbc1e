#include "ui/KeyPickerView.h"

#include "model/LocalizationManager.h"
#include "ui/AppTheme.h"
#include "ui/Fonts.h"
#include "ui/FramedBox.h"
#include "ui/KeyPickerCell.h"
#include "ui/KeyPickerCloseButton.h"
#include "ui/KeyPickerGroups.h"
#include "ui/MappingLabel.h"
#include "ui/ThemedLabel.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int kHeaderMargin = 16;
constexpr int kAreaMargin = 24;
constexpr int kGroupSpacing = 24;
constexpr int kTitleSpacing = 8;
constexpr int kGridSpacing = 4;
constexpr int kOptionTitleWidth = 96;
constexpr int kOptionsDividerHeight = 2;
constexpr int kMouseColumns = 3;

}  // namespace

KeyPickerView::KeyPickerView(GamepadButton button, std::optional<Target> currentMapping,
                             std::function<void(KeyboardKey)> onSelect, LocalizationManager& localization,
                             QWidget* parent)
    : QWidget(parent),
      m_button(button),
      m_currentMapping(currentMapping),
      m_onSelect(std::move(onSelect)),
      m_localization(localization) {
    setObjectName(QStringLiteral("keyPicker"));
    setFixedSize(kCardWidth + 2 * kOuterMargin, kCardHeight + 2 * kOuterMargin);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(kOuterMargin, kOuterMargin, kOuterMargin - kShadowOffset,
                              kOuterMargin - kShadowOffset);
    // The card's geometry includes its shadow, which lies in the outer margin.
    auto* card = new FramedBox(AppTheme::cardBackground(), kCardBorder,
                               AppTheme::withOpacity(Qt::black, kShadowOpacity), kShadowOffset, this);
    card->setObjectName(QStringLiteral("keyPickerCard"));
    outer->addWidget(card);
    auto* stack = new QVBoxLayout(card);
    stack->setContentsMargins(card->marginsInside(kCardBorder));
    stack->setSpacing(0);
    stack->addWidget(makeHeader());
    stack->addWidget(makeOptions());
    stack->addWidget(makeKeyArea(), 1);

    connect(&m_localization, &LocalizationManager::currentLanguageChanged, this, &KeyPickerView::retranslate);
    retranslate();
}

QString KeyPickerView::titleText() const {
    return m_title->text();
}

QRect KeyPickerView::cardRect() const {
    return rect().adjusted(kOuterMargin, kOuterMargin, -kOuterMargin, -kOuterMargin);
}

QWidget* KeyPickerView::makeHeader() {
    auto* header = new FramedBox(AppTheme::borderColor(), 0, Qt::transparent, 0, this);
    header->setObjectName(QStringLiteral("keyPickerHeader"));
    auto* bar = new QHBoxLayout(header);
    bar->setContentsMargins(kHeaderMargin, kHeaderMargin, kHeaderMargin, kHeaderMargin);
    m_title = new ThemedLabel(Fonts::system(14, QFont::Black, true), Qt::white, header);
    m_title->setObjectName(QStringLiteral("keyPickerTitle"));
    bar->addWidget(m_title);
    bar->addStretch(1);
    m_close = new KeyPickerCloseButton(header);
    connect(m_close, &KeyPickerCloseButton::clicked, this, &KeyPickerView::dismissed);
    bar->addWidget(m_close);
    return header;
}

QWidget* KeyPickerView::makeKeyArea() {
    auto* scroll = m_keyArea = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto* area = new FramedBox(AppTheme::cardBackground(), 0, Qt::transparent, 0, scroll);
    auto* groups = new QVBoxLayout(area);
    groups->setContentsMargins(kAreaMargin, kAreaMargin, kAreaMargin, kAreaMargin);
    groups->setSpacing(kGroupSpacing);
    for (std::size_t i = 0; i < keyPickerGroups().size(); ++i) {
        groups->addWidget(makeGroup(i, area));
    }
    groups->addWidget(makeMouseGroup(area));
    groups->addStretch(1);
    scroll->setWidget(area);
    // The picker's focus is the key area's: the arrow keys scroll the keys, Escape reaches the picker.
    setFocusProxy(scroll);
    return scroll;
}

QWidget* KeyPickerView::makeGroup(std::size_t index, QWidget* parent) {
    const KeyPickerGroup& group = keyPickerGroups()[index];
    auto* section = new QWidget(parent);
    section->setObjectName(QStringLiteral("keyPickerGroup.") + QString::fromUtf8(group.title.english));
    auto* stack = new QVBoxLayout(section);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(kTitleSpacing);

    auto* title = new ThemedLabel(Fonts::system(12, QFont::Black), AppTheme::borderColor(), section);
    m_groupTitles.push_back(title);
    stack->addWidget(title);

    auto* grid = new QVBoxLayout;
    grid->setSpacing(kGridSpacing);
    for (const std::vector<KeyboardKey>& keys : splitIntoRows(group.keys, group.columns)) {
        auto* row = new QWidget(section);
        row->setObjectName(QStringLiteral("keyPickerRow"));
        auto* cells = new QHBoxLayout(row);
        cells->setContentsMargins(0, 0, 0, 0);
        cells->setSpacing(kGridSpacing);
        for (const KeyboardKey key : keys) {
            auto* cell = new KeyPickerCell(key, m_currentMapping == Target(key), row);
            connect(cell, &KeyPickerCell::clicked, this, [this, key] {
                if (m_onSelect) {
                    m_onSelect(key);
                }
            });
            cells->addWidget(cell, 1);
            m_cells.push_back(cell);
        }
        // A short row keeps its cells at the width they would have in a full row.
        if (keys.size() < static_cast<std::size_t>(group.columns)) {
            cells->addStretch(static_cast<int>(static_cast<std::size_t>(group.columns) - keys.size()));
        }
        grid->addWidget(row);
    }
    stack->addLayout(grid);
    return section;
}

QWidget* KeyPickerView::makeOptions() {
    auto* options = new FramedBox(AppTheme::cardBackground(), 0, Qt::transparent, 0, this);
    options->setObjectName(QStringLiteral("keyPickerOptions"));
    auto* stack = new QVBoxLayout(options);
    stack->setContentsMargins(kAreaMargin, kAreaMargin / 2, kAreaMargin, kAreaMargin / 2);
    stack->setSpacing(kGridSpacing);

    std::vector<KeyPickerCell*> modes;
    for (const MappingBehavior behavior : {MappingBehavior::tap, MappingBehavior::hold}) {
        const bool tap = behavior == MappingBehavior::tap;
        auto* cell = new KeyPickerCell(
            QStringLiteral("keyPickerMode.") + rawValue(behavior),
            [tap](AppLanguage language) {
                return (tap ? PanelTexts::tapMode : PanelTexts::holdMode).in(language);
            },
            [tap](AppLanguage language) {
                return (tap ? PanelTexts::Accessible::tapMode : PanelTexts::Accessible::holdMode)
                    .in(language);
            },
            tap, options);
        connect(cell, &KeyPickerCell::clicked, this, [this, behavior] { emit behaviorChosen(behavior); });
        m_modeCells.emplace_back(cell, behavior);
        modes.push_back(cell);
    }
    stack->addWidget(makeOptionRow(QStringLiteral("keyPickerModeRow"), m_modeTitle, modes, options));

    std::vector<KeyPickerCell*> modifiers;
    for (const KeyModifier modifier : kAllKeyModifiers) {
        auto* cell = new KeyPickerCell(
            QStringLiteral("keyPickerModifier.") + rawValue(modifier),
            [modifier](AppLanguage) { return modifierName(modifier); },
            [](AppLanguage language) { return PanelTexts::Accessible::modifier.in(language); }, false,
            options);
        connect(cell, &KeyPickerCell::clicked, this, [this, modifier] { emit modifierToggled(modifier); });
        m_modifierCells.emplace_back(cell, modifier);
        modifiers.push_back(cell);
    }
    stack->addWidget(
        makeOptionRow(QStringLiteral("keyPickerModifierRow"), m_modifierTitle, modifiers, options));

    // A rule between the options and the keys, as thick as the card's frame lines.
    auto* outer = new QWidget(this);
    auto* column = new QVBoxLayout(outer);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(options);
    auto* divider = new FramedBox(AppTheme::borderColor(), 0, Qt::transparent, 0, outer);
    divider->setFixedHeight(kOptionsDividerHeight);
    column->addWidget(divider);
    return outer;
}

QWidget* KeyPickerView::makeOptionRow(const QString& objectName, ThemedLabel*& title,
                                      const std::vector<KeyPickerCell*>& cells, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(objectName);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(kGridSpacing);
    title = new ThemedLabel(Fonts::system(12, QFont::Black), AppTheme::borderColor(), row);
    title->setFixedWidth(kOptionTitleWidth);
    line->addWidget(title);
    for (KeyPickerCell* cell : cells) {
        cell->setParent(row);
        line->addWidget(cell, 1);
        m_otherCells.push_back(cell);
    }
    return row;
}

QWidget* KeyPickerView::makeMouseGroup(QWidget* parent) {
    auto* section = new QWidget(parent);
    section->setObjectName(QStringLiteral("keyPickerGroup.") +
                           QString::fromUtf8(PanelTexts::mouseGroup.english));
    auto* stack = new QVBoxLayout(section);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(kTitleSpacing);
    m_mouseTitle = new ThemedLabel(Fonts::system(12, QFont::Black), AppTheme::borderColor(), section);
    stack->addWidget(m_mouseTitle);
    auto* row = new QWidget(section);
    row->setObjectName(QStringLiteral("keyPickerRow"));
    auto* cells = new QHBoxLayout(row);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setSpacing(kGridSpacing);
    static_assert(kAllMouseButtons.size() == kMouseColumns);
    for (const MouseButton button : kAllMouseButtons) {
        auto* cell = new KeyPickerCell(
            QStringLiteral("keyPickerCell.") + rawValue(button),
            [button](AppLanguage language) { return mouseButtonName(button, language); },
            [](AppLanguage language) { return PanelTexts::Accessible::mouseButton.in(language); },
            m_currentMapping == Target(button), row);
        connect(cell, &KeyPickerCell::clicked, this, [this, button] { emit mouseButtonChosen(button); });
        cells->addWidget(cell, 1);
        m_otherCells.push_back(cell);
    }
    stack->addWidget(row);
    return section;
}

void KeyPickerView::showOptions(MappingBehavior behavior, KeyModifiers modifiers) {
    for (const auto& [cell, mode] : m_modeCells) {
        cell->setCurrent(mode == behavior);
    }
    for (const auto& [cell, modifier] : m_modifierCells) {
        cell->setCurrent(modifiers.contains(modifier));
    }
}

void KeyPickerView::retranslate() {
    const AppLanguage language = m_localization.currentLanguage();
    m_title->setText(PanelTexts::selectKey.in(language) + QStringLiteral("::") +
                     displayName(m_button, language).toUpper());
    setAccessibleName(m_title->text());
    setAccessibleDescription(PanelTexts::Accessible::keyPicker.in(language));
    m_close->setAccessibleName(PanelTexts::Accessible::closeSheet.in(language));
    m_close->setAccessibleDescription(PanelTexts::Accessible::closeSheetDescription.in(language));
    m_keyArea->verticalScrollBar()->setAccessibleName(PanelTexts::Accessible::keysScrollBar.in(language));
    for (std::size_t i = 0; i < m_groupTitles.size(); ++i) {
        m_groupTitles[i]->setText(QStringLiteral("> ") + keyPickerGroups()[i].title.in(language));
    }
    m_mouseTitle->setText(QStringLiteral("> ") + PanelTexts::mouseGroup.in(language));
    m_modeTitle->setText(QStringLiteral("> ") + PanelTexts::modeRow.in(language));
    m_modifierTitle->setText(QStringLiteral("> ") + PanelTexts::modifierRow.in(language));
    for (KeyPickerCell* cell : m_cells) {
        cell->setLanguage(language);
    }
    for (KeyPickerCell* cell : m_otherCells) {
        cell->setLanguage(language);
    }
}

void KeyPickerView::paintEvent(QPaintEvent*) {
    // Only the tint: the window under the picker shows through it.
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::withOpacity(Qt::black, kOuterOpacity));
}

void KeyPickerView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel)) {
        emit dismissed();
        return;
    }
    QWidget::keyPressEvent(event);
}

void KeyPickerView::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    emit dismissed();
}
