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

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace {

// The picker is a dialog to assistive technology, as it is on screen: the window waits on it.
QAccessibleInterface* accessibleKeyPicker(const QString& className, QObject* object) {
    if (className != QLatin1String("KeyPickerView")) {
        return nullptr;
    }
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Dialog);
}

constexpr int kHeaderMargin = 16;
constexpr int kAreaMargin = 24;
constexpr int kGroupSpacing = 24;
constexpr int kTitleSpacing = 8;
constexpr int kGridSpacing = 4;
constexpr int kModeColumns = 2;

}  // namespace

KeyPickerView::KeyPickerView(GamepadButton button, std::optional<Target> currentMapping,
                             std::function<void(KeyboardKey)> onSelect, LocalizationManager& localization,
                             QWidget* parent)
    : QWidget(parent),
      m_button(button),
      m_currentMapping(currentMapping),
      m_onSelect(std::move(onSelect)),
      m_localization(localization) {
    QAccessible::installFactory(&accessibleKeyPicker);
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
    stack->addWidget(makeKeyArea(), 1);
    m_navigationGroups.push_back({m_close});
    setFocusProxy(startCell());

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
    m_close->installEventFilter(this);
    bar->addWidget(m_close);
    return header;
}

QWidget* KeyPickerView::makeKeyArea() {
    auto* scroll = m_keyArea = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The cells take the focus; the area only follows it.
    scroll->setFocusPolicy(Qt::NoFocus);

    auto* area = new FramedBox(AppTheme::cardBackground(), 0, Qt::transparent, 0, scroll);
    auto* groups = new QVBoxLayout(area);
    groups->setContentsMargins(kAreaMargin, kAreaMargin, kAreaMargin, kAreaMargin);
    groups->setSpacing(kGroupSpacing);
    groups->addWidget(makeModeGroup(area));
    groups->addWidget(makeModifierGroup(area));
    for (const KeyPickerGroup& group : keyPickerGroups()) {
        std::vector<KeyPickerCell*> cells;
        for (const KeyboardKey key : group.keys) {
            auto* cell = new KeyPickerCell(key, m_currentMapping == Target(key), area);
            connect(cell, &KeyPickerCell::clicked, this, [this, key] {
                if (m_onSelect) {
                    m_onSelect(key);
                }
            });
            m_cells.push_back(cell);
            cells.push_back(cell);
        }
        m_groupTitles.push_back(nullptr);
        groups->addWidget(makeSection(QString::fromUtf8(group.title.english), m_groupTitles.back(), cells,
                                      group.columns, area));
    }
    groups->addWidget(makeMouseGroup(area));
    groups->addStretch(1);
    scroll->setWidget(area);
    return scroll;
}

QWidget* KeyPickerView::makeSection(const QString& name, ThemedLabel*& title,
                                    const std::vector<KeyPickerCell*>& cells, int columns, QWidget* parent) {
    auto* section = new QWidget(parent);
    section->setObjectName(QStringLiteral("keyPickerGroup.") + name);
    auto* stack = new QVBoxLayout(section);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(kTitleSpacing);

    title = new ThemedLabel(Fonts::system(12, QFont::Black), AppTheme::borderColor(), section);
    stack->addWidget(title);

    auto* grid = new QVBoxLayout;
    grid->setSpacing(kGridSpacing);
    for (const std::vector<KeyPickerCell*>& keys : splitIntoRows(cells, columns)) {
        auto* row = new QWidget(section);
        row->setObjectName(QStringLiteral("keyPickerRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(kGridSpacing);
        for (KeyPickerCell* cell : keys) {
            cell->setParent(row);
            line->addWidget(cell, 1);
            cell->installEventFilter(this);
        }
        // A short row keeps its cells at the width they would have in a full row.
        if (keys.size() < static_cast<std::size_t>(columns)) {
            line->addStretch(static_cast<int>(static_cast<std::size_t>(columns) - keys.size()));
        }
        grid->addWidget(row);
    }
    stack->addLayout(grid);
    m_navigationGroups.emplace_back(cells.begin(), cells.end());
    return section;
}

QWidget* KeyPickerView::makeModeGroup(QWidget* parent) {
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
            false, parent);
        cell->setCheckable(true);
        connect(cell, &KeyPickerCell::clicked, this, [this, behavior] { emit behaviorChosen(behavior); });
        m_modeCells.emplace_back(cell, behavior);
        m_otherCells.push_back(cell);
        modes.push_back(cell);
    }
    return makeSection(QStringLiteral("MODE"), m_modeTitle, modes, kModeColumns, parent);
}

QWidget* KeyPickerView::makeModifierGroup(QWidget* parent) {
    std::vector<KeyPickerCell*> modifiers;
    for (const KeyModifier modifier : kAllKeyModifiers) {
        auto* cell = new KeyPickerCell(
            QStringLiteral("keyPickerModifier.") + rawValue(modifier),
            [modifier](AppLanguage) { return modifierName(modifier); },
            [](AppLanguage language) { return PanelTexts::Accessible::modifier.in(language); }, false,
            parent);
        cell->setCheckable(true);
        connect(cell, &KeyPickerCell::clicked, this, [this, modifier] { emit modifierToggled(modifier); });
        m_modifierCells.emplace_back(cell, modifier);
        m_otherCells.push_back(cell);
        modifiers.push_back(cell);
    }
    return makeSection(QStringLiteral("MODIFIER"), m_modifierTitle, modifiers,
                       static_cast<int>(kAllKeyModifiers.size()), parent);
}

QWidget* KeyPickerView::makeMouseGroup(QWidget* parent) {
    std::vector<KeyPickerCell*> cells;
    for (const MouseButton button : kAllMouseButtons) {
        auto* cell = new KeyPickerCell(
            QStringLiteral("keyPickerCell.") + rawValue(button),
            [button](AppLanguage language) {
                // Named apart from the D-pad's LEFT and RIGHT: "MOUSE LEFT", "鼠标左键".
                return PanelTexts::mousePrefix.in(language) + mouseButtonName(button, language);
            },
            [](AppLanguage language) { return PanelTexts::Accessible::mouseButton.in(language); },
            m_currentMapping == Target(button), parent);
        connect(cell, &KeyPickerCell::clicked, this, [this, button] { emit mouseButtonChosen(button); });
        m_otherCells.push_back(cell);
        cells.push_back(cell);
    }
    return makeSection(QString::fromUtf8(PanelTexts::mouseGroup.english), m_mouseTitle, cells,
                       static_cast<int>(kAllMouseButtons.size()), parent);
}

void KeyPickerView::showOptions(MappingBehavior behavior, KeyModifiers modifiers) {
    for (const auto& [cell, mode] : m_modeCells) {
        cell->setChecked(mode == behavior);
    }
    for (const auto& [cell, modifier] : m_modifierCells) {
        cell->setChecked(modifiers.contains(modifier));
    }
}

KeyPickerCell* KeyPickerView::startCell() const {
    for (KeyPickerCell* cell : m_cells) {
        if (cell->isCurrent()) {
            return cell;
        }
    }
    for (KeyPickerCell* cell : m_otherCells) {
        if (cell->isCurrent()) {
            return cell;
        }
    }
    return m_cells.front();
}

std::vector<QWidget*> KeyPickerView::readingOrder() const {
    std::vector<QWidget*> order;
    for (const std::vector<QWidget*>& group : m_navigationGroups) {
        order.insert(order.end(), group.begin(), group.end());
    }
    return order;
}

// Left and Right step through the cells in reading order, across the groups; Up and Down go to the
// nearest cell of the row above or below, across the groups too.
QWidget* KeyPickerView::neighbour(QWidget* from, int key) const {
    const std::vector<QWidget*> order = readingOrder();
    const auto at = std::find(order.begin(), order.end(), from);
    if (at == order.end()) {
        return nullptr;
    }
    if (key == Qt::Key_Left) {
        return at == order.begin() ? nullptr : *(at - 1);
    }
    if (key == Qt::Key_Right) {
        return at + 1 == order.end() ? nullptr : *(at + 1);
    }
    const auto centre = [this](const QWidget* widget) {
        return widget->mapTo(this, widget->rect().center());
    };
    const QPoint origin = centre(from);
    const bool down = key == Qt::Key_Down;
    QWidget* best = nullptr;
    QPoint bestCentre;
    for (QWidget* candidate : order) {
        const QPoint c = centre(candidate);
        if (down ? c.y() <= origin.y() : c.y() >= origin.y()) {
            continue;
        }
        const bool nearerRow = !best || (down ? c.y() < bestCentre.y() : c.y() > bestCentre.y());
        const bool sameRowCloser = best && c.y() == bestCentre.y() &&
                                   std::abs(c.x() - origin.x()) < std::abs(bestCentre.x() - origin.x());
        if (nearerRow || sameRowCloser) {
            best = candidate;
            bestCentre = c;
        }
    }
    return best;
}

bool KeyPickerView::focusNextPrevChild(bool next) {
    // Tab and Backtab go from group to group (the last one the [X] control), to the group's marked cell
    // or its first; they never leave the picker.
    QWidget* focused = focusWidget();
    const auto groups = static_cast<std::ptrdiff_t>(m_navigationGroups.size());
    std::ptrdiff_t index = 0;
    for (std::ptrdiff_t i = 0; i < groups; ++i) {
        const std::vector<QWidget*>& group = m_navigationGroups[static_cast<std::size_t>(i)];
        if (std::find(group.begin(), group.end(), focused) != group.end()) {
            index = (i + (next ? 1 : groups - 1)) % groups;
            break;
        }
    }
    const std::vector<QWidget*>& target = m_navigationGroups[static_cast<std::size_t>(index)];
    QWidget* cell = target.front();
    for (QWidget* each : target) {
        if (auto* keyCell = qobject_cast<KeyPickerCell*>(each); keyCell && keyCell->isCurrent()) {
            cell = keyCell;
        }
    }
    cell->setFocus(Qt::TabFocusReason);
    return true;
}

bool KeyPickerView::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && event->type() == QEvent::FocusIn && m_keyArea->widget()->isAncestorOf(widget)) {
        // After the layout has placed the cell, which it has not yet while the picker opens.
        QTimer::singleShot(0, widget,
                           [this, widget] { m_keyArea->ensureWidgetVisible(widget, 0, kAreaMargin); });
    } else if (widget && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool arrow = key->key() == Qt::Key_Left || key->key() == Qt::Key_Right ||
                           key->key() == Qt::Key_Up || key->key() == Qt::Key_Down;
        if (arrow && key->modifiers() == Qt::NoModifier) {
            if (QWidget* next = neighbour(widget, key->key())) {
                next->setFocus(Qt::OtherFocusReason);
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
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
