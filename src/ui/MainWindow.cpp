#include "ui/MainWindow.h"

#include "model/LocalizationManager.h"
#include "ui/ContentView.h"
#include "ui/PanelTexts.h"

#include <QCloseEvent>
#include <QIcon>
#include <QVBoxLayout>

MainWindow::MainWindow(ContentView* content, LocalizationManager& localization, QWidget* parent)
    : QWidget(parent), m_content(content), m_localization(localization) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/gamecontroller.fill.svg")));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    resize(content->sizeHint());
    connect(&m_localization, &LocalizationManager::currentLanguageChanged, this, &MainWindow::refreshTitle);
    refreshTitle();
}

void MainWindow::present() {
    if (isMinimized()) {
        showNormal();
    } else {
        show();
    }
    raise();
    activateWindow();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted()) {
        emit closed();
    }
}

void MainWindow::refreshTitle() {
    setWindowTitle(PanelTexts::windowTitle.in(m_localization.currentLanguage()));
}
