#pragma once

#include "platform/FileSystemProbe.h"
#include "platform/HotkeyService.h"
#include "platform/StatusItemService.h"

#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// No driver files anywhere.
class NoDriverFiles final : public FileSystemProbe {
public:
    bool exists(const QString&) const override { return false; }
};

// A hot key that the test presses.
class RecordingHotkeyService final : public HotkeyService {
public:
    int registerHotkey(KeyboardKey, std::uint32_t, HotkeyIdentity, std::function<void()> onPress) override {
        ++registrations;
        m_onPress = status == 0 ? std::move(onPress) : nullptr;
        return status;
    }
    void unregisterHotkey() override { m_onPress = nullptr; }

    // One press of the combination; false when nothing is registered.
    bool press() {
        if (!m_onPress) {
            return false;
        }
        m_onPress();
        return true;
    }

    int status = 0;
    int registrations = 0;

private:
    std::function<void()> m_onPress;
};

// A status area that records its items and their menus.
class RecordingStatusItemService final : public StatusItemService {
public:
    bool isAvailable() const override { return available; }
    std::unique_ptr<StatusItem> createStatusItem(const QString&, const QString&, const QString&) override {
        ++itemsCreated;
        return std::make_unique<Item>(*this);
    }
    void setShowsInTaskbar(QWidget&, bool shows) override { showsInTaskbar = shows; }

    // Runs the action of the current menu's entry titled `title`; false when there is none.
    bool choose(const QString& title) {
        for (const StatusMenuEntry& entry : menu) {
            if (!entry.isSeparator && entry.title == title && entry.action) {
                // A copy: the action may rebuild the menu while it runs.
                const std::function<void()> action = entry.action;
                action();
                return true;
            }
        }
        return false;
    }
    QStringList titles() const {
        QStringList result;
        for (const StatusMenuEntry& entry : menu) {
            result << (entry.isSeparator ? QStringLiteral("---") : entry.title);
        }
        return result;
    }

    bool available = true;
    int itemsCreated = 0;
    int liveItems = 0;
    int menusSet = 0;
    std::vector<StatusMenuEntry> menu;
    std::optional<bool> showsInTaskbar;

private:
    class Item final : public StatusItem {
    public:
        explicit Item(RecordingStatusItemService& service) : m_service(service) { ++m_service.liveItems; }
        ~Item() override {
            --m_service.liveItems;
            m_service.menu.clear();
        }
        void setMenu(std::vector<StatusMenuEntry> entries) override {
            ++m_service.menusSet;
            m_service.menu = std::move(entries);
        }

    private:
        RecordingStatusItemService& m_service;
    };
};

// Records the URLs a panel would open.
struct RecordingUrlOpener {
    std::vector<QUrl> opened;
    std::function<void(const QUrl&)> opener() {
        return [this](const QUrl& url) { opened.push_back(url); };
    }
};
