#include "ui/MappingListView.h"

#include "controller/GameControllerManager.h"
#include "model/LocalizationManager.h"
#include "store/MappingStore.h"
#include "ui/AppTheme.h"
#include "ui/ContentViewModel.h"
#include "ui/Fonts.h"
#include "ui/FramedBox.h"
#include "ui/MappingRow.h"
#include "ui/PanelTexts.h"
#include "ui/ThemedLabel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QWidget* makeDivider(int height, QWidget* parent) {
    auto* divider = new FramedBox(AppTheme::borderColor(), 0, Qt::transparent, 0, parent);
    divider->setObjectName(QStringLiteral("mappingDivider"));
    divider->setFixedHeight(height);
    return divider;
}

}  // namespace

MappingListView::MappingListView(ContentViewModel& model, LocalizationManager& localization, QWidget* parent)
    : QWidget(parent),
      m_model(model),
      m_localization(localization),
      m_title(new ThemedLabel(Fonts::captionTitle(), AppTheme::text(), this)),
      m_offlineTag(new ThemedLabel(Fonts::system(10), AppTheme::accent(), this)) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(kHeaderSpacing);

    m_title->setObjectName(QStringLiteral("mappingListTitle"));
    m_offlineTag->setObjectName(QStringLiteral("offlineTag"));
    auto* header = new QHBoxLayout;
    header->addWidget(m_title);
    header->addStretch(1);
    header->addWidget(m_offlineTag);
    stack->addLayout(header);

    // The border sits in the box's margin, so it never covers a row.
    auto* list = new FramedBox(Qt::transparent, kListBorderWidth, Qt::transparent, 0, this);
    list->setObjectName(QStringLiteral("mappingList"));
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(list->marginsInside(kListBorderWidth));
    rows->setSpacing(0);
    for (const GamepadButton button : kAllGamepadButtons) {
        if (button != kAllGamepadButtons.front()) {
            rows->addWidget(makeDivider(kDividerHeight, list));
        }
        auto* row = new MappingRow(button, list);
        connect(row, &MappingRow::clicked, this,
                [this, button] { m_model.setSelectedGamepadButton(button); });
        row->installEventFilter(this);
        rows->addWidget(row);
        m_rows[indexOf(button)] = row;
    }
    makeTabStop(m_rows.front());
    stack->addWidget(list);

    connect(&m_model, &ContentViewModel::isEnabledChanged, this, &MappingListView::refresh);
    connect(&m_model.controllerManager(), &GameControllerManager::lastButtonPressedChanged, this,
            &MappingListView::refresh);
    connect(&m_model.mappingStore(), &MappingStore::mappingsChanged, this, &MappingListView::refresh);
    connect(&m_localization, &LocalizationManager::currentLanguageChanged, this, &MappingListView::refresh);
    refresh();
}

void MappingListView::makeTabStop(MappingRow* row) {
    for (MappingRow* each : m_rows) {
        each->setFocusPolicy(each == row ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

bool MappingListView::eventFilter(QObject* watched, QEvent* event) {
    const auto found = std::find(m_rows.begin(), m_rows.end(), watched);
    if (found == m_rows.end()) {
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::FocusIn) {
        makeTabStop(*found);
    } else if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool down = key->key() == Qt::Key_Down;
        if ((down || key->key() == Qt::Key_Up) && key->modifiers() == Qt::NoModifier) {
            if (down ? found + 1 != m_rows.end() : found != m_rows.begin()) {
                (*(down ? found + 1 : found - 1))->setFocus(Qt::OtherFocusReason);
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MappingListView::refresh() {
    const AppLanguage language = m_localization.currentLanguage();
    m_title->setText(PanelTexts::macroConfiguration.in(language));
    m_offlineTag->setText(PanelTexts::offline.in(language));
    m_offlineTag->setHidden(m_model.isEnabled());

    const std::optional<GamepadButton> pressed = m_model.controllerManager().lastButtonPressed();
    for (MappingRow* row : m_rows) {
        row->display(m_model.mappingStore().action(row->button()), pressed == row->button(), language);
    }
}
