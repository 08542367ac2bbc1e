#pragma once

#include "support/ObjectGraphFixture.h"
#include "ui/ContentView.h"
#include "ui/MainWindow.h"

#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

// Records the URLs a panel would open.
struct RecordingUrlOpener {
    std::vector<QUrl> opened;
    std::function<void(const QUrl&)> opener() {
        return [this](const QUrl& url) { opened.push_back(url); };
    }
};

// The whole window on the object graph of ObjectGraphFixture, as ZandrelApp puts it together.
class WindowFixture : public ObjectGraphFixture {
protected:
    ContentView& content() { return *window->contentView(); }
    void setLanguage(AppLanguage language) { localization.setCurrentLanguage(language); }

    template <typename T>
    T* find(const char* name) {
        T* widget = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    void press(FakeController& controller, GamepadButton button) {
        EXPECT_TRUE(pressButton(controller, button));
    }

    RecordingUrlOpener urls;
    std::unique_ptr<MainWindow> window =
        std::make_unique<MainWindow>(new ContentView({model, localization, urls.opener()}), localization);
};
