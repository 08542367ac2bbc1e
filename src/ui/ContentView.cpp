#include "ui/ContentView.h"

#include "controller/GameControllerManager.h"
#include "model/LocalizationManager.h"
#include "ui/AfterFirstFrame.h"
#include "ui/AppTheme.h"
#include "ui/ConnectionStatusView.h"
#include "ui/DotGridBackground.h"
#include "ui/Fonts.h"
#include "ui/GamepadDetailsView.h"
#include "ui/HeaderView.h"
#include "ui/JoystickMouseView.h"
#include "ui/KeyPickerSheet.h"
#include "ui/MappingListView.h"
#include "ui/MappingSwitchView.h"
#include "ui/MenuBarModeView.h"
#include "ui/PanelTexts.h"
#include "ui/PermissionStatusView.h"
#include "ui/RetroCard.h"
#include "ui/SupportedControllersView.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

// The frames' shadows lie inside their widgets, right and below, while the layout's numbers are between
// the frames themselves; the margins and spacings below take the shadows out again.
namespace {
constexpr int kCardShadow = RetroCard::kShadowOffset;
constexpr int kHeaderShadow = HeaderView::kShadowOffset;
}  // namespace

ContentView::ContentView(Services services, QWidget* parent)
    : QWidget(parent), m_model(services.model), m_localization(services.localization) {
    setObjectName(QStringLiteral("contentView"));
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, AppTheme::background());
    palette.setColor(QPalette::WindowText, AppTheme::text());
    palette.setColor(QPalette::Text, AppTheme::text());
    palette.setColor(QPalette::Base, AppTheme::cardBackground());
    setPalette(palette);
    setFont(Fonts::base());

    auto* layers = new QGridLayout(this);
    layers->setContentsMargins(0, 0, 0, 0);
    layers->addWidget(new DotGridBackground(this), 0, 0);

    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("contentScrollArea"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Not a stop of its own in the Tab cycle: the controls in it are, and it follows the focus.
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    m_scrollArea->setAutoFillBackground(false);
    m_scrollArea->viewport()->setAutoFillBackground(false);
    m_scrollArea->setWidget(buildColumn(services));
    // setWidget() turns the column's background on; the dots must show through it.
    m_scrollArea->widget()->setAutoFillBackground(false);
    layers->addWidget(m_scrollArea, 0, 0);

    orderTabStops();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && m_scrollArea->widget()->isAncestorOf(now)) {
            m_scrollArea->ensureWidgetVisible(now, 0, kMargin);
        }
    });

    new KeyPickerSheet(m_model, services.localization, this);
    connect(&m_localization, &LocalizationManager::currentLanguageChanged, this, &ContentView::retranslate);
    retranslate();
}

void ContentView::retranslate() {
    const QString name = PanelTexts::Accessible::windowScrollBar.in(m_localization.currentLanguage());
    m_scrollArea->verticalScrollBar()->setAccessibleName(name);
    m_scrollArea->horizontalScrollBar()->setAccessibleName(name);
}

// The Tab cycle in reading order: the header, the cards top to bottom (each card's controls as it lays them
// out), then the mapping list; the order in which the panels were built, whatever order they made their
// controls in.
void ContentView::orderTabStops() {
    QList<QWidget*> stops;
    for (QWidget* widget : m_scrollArea->widget()->findChildren<QWidget*>()) {
        if (widget->focusPolicy() != Qt::NoFocus) {
            stops.append(widget);
        }
    }
    for (qsizetype i = 1; i < stops.size(); ++i) {
        QWidget::setTabOrder(stops[i - 1], stops[i]);
    }
}

QWidget* ContentView::buildColumn(const Services& services) {
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("contentColumn"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(kMargin, kMargin, kMargin - kHeaderShadow, kMargin);
    layout->setSpacing(kSpacing - kHeaderShadow);
    layout->addWidget(new HeaderView(services.localization, column));

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, kHeaderShadow, 0);
    row->setSpacing(kColumnSpacing - kCardShadow);
    row->addWidget(buildLeftColumn(services, column), 0, Qt::AlignTop);
    auto* mappingList = new MappingListView(m_model, services.localization, column);
    mappingList->setObjectName(QStringLiteral("mappingListView"));
    row->addWidget(mappingList, 1, Qt::AlignTop);
    layout->addLayout(row);
    layout->addStretch(1);
    return column;
}

QWidget* ContentView::buildLeftColumn(const Services& services, QWidget* parent) {
    auto* leftColumn = new QWidget(parent);
    leftColumn->setObjectName(QStringLiteral("leftColumn"));
    leftColumn->setFixedWidth(kLeftColumnWidth + kCardShadow);
    auto* layout = new QVBoxLayout(leftColumn);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kColumnSpacing - kCardShadow);

    const QColor black(Qt::black);
    const auto addCard = [&](QWidget* content, const QColor& shadow) {
        auto* card = new RetroCard(content, shadow, leftColumn);
        card->setObjectName(content->objectName() + QStringLiteral("Card"));
        layout->addWidget(card);
    };
    GameControllerManager& manager = m_model.controllerManager();
    addCard(new ConnectionStatusView(manager, services.localization),
            AppTheme::withOpacity(AppTheme::success(), 0.3));
    addCard(new PermissionStatusView(manager, services.localization, services.openUrl, services.inputSetup),
            AppTheme::withOpacity(AppTheme::accent(), 0.3));
    addCard(new MappingSwitchView(m_model, services.localization), black);
    auto* stickPanel = new JoystickMouseView(manager.joystickMouseController(), services.localization);
    stickPanel->setObjectName(QStringLiteral("joystickMouseView"));
    addCard(stickPanel, black);
    addCard(new MenuBarModeView(m_model, services.localization), black);
    auto* details = new GamepadDetailsView(manager, services.localization);
    details->setObjectName(QStringLiteral("gamepadDetailsView"));
    addCard(details, black);
    auto* supported = new SupportedControllersView(manager, services.localization);
    supported->setObjectName(QStringLiteral("supportedControllersView"));
    supported->setUrlOpener(services.openUrl);
    addCard(supported, black);
    return leftColumn;
}

QSize ContentView::sizeHint() const {
    return {kIdealWidth, kMinimumHeight};
}

void ContentView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Each time the window is put on screen (not when the window system merely restores it); after its
    // first frame, which the hot key's registration (a grab, or a round of calls to the portal) need not
    // hold back.
    if (!event->spontaneous()) {
        afterFirstFrame(*window(), [model = QPointer(&m_model)] {
            if (model) {
                model->windowDidAppear();
            }
        });
    }
}
