#pragma once

#include <QWidget>

class ContentView;
class LocalizationManager;

// The program's one window: the content view, titled in the interface language. Closing it hides it and
// emits closed(); what follows (the exit, or staying in the status area) is the view model's decision.
// Main thread only.
class MainWindow : public QWidget {
    Q_OBJECT

public:
    // Takes `content` as its child.
    MainWindow(ContentView* content, LocalizationManager& localization, QWidget* parent = nullptr);

    ContentView* contentView() const { return m_content; }
    // Shows the window and brings it to the front.
    void present();

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void refreshTitle();

    ContentView* m_content;
    LocalizationManager& m_localization;
};
