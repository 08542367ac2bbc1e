#include "platform/x11/X11HotkeyService.h"

#include "common/MainQueue.h"
#include "common/XcbPointer.h"
#include "platform/x11/X11HotkeyKeysym.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The lock modifiers a grab must also cover, or the hot key stops firing while NumLock (Mod2) or
// CapsLock is on.
constexpr std::array<std::uint16_t, 4> lockVariants = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                                       XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

// Every non-empty mask made of bits of `extra`.
std::vector<std::uint16_t> nonEmptySubsetsOf(std::uint16_t extra) {
    std::vector<std::uint16_t> subsets;
    for (std::uint16_t subset = extra; subset != 0; subset = (subset - 1) & extra) {
        subsets.push_back(subset);
    }
    return subsets;
}

std::uint16_t x11Modifiers(std::uint32_t modifiers) {
    std::uint16_t mask = 0;
    if (modifiers & HotkeyModifier::command) {
        mask |= XCB_MOD_MASK_4;  // Super
    }
    if (modifiers & HotkeyModifier::shift) {
        mask |= XCB_MOD_MASK_SHIFT;
    }
    if (modifiers & HotkeyModifier::option) {
        mask |= XCB_MOD_MASK_1;  // Alt
    }
    if (modifiers & HotkeyModifier::control) {
        mask |= XCB_MOD_MASK_CONTROL;
    }
    return mask;
}

struct ConnectionDeleter {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, ConnectionDeleter>;

// Status when the keyboard has no key for the keysym.
constexpr int noKeyStatus = -2;

class X11HotkeyService final : public HotkeyService {
public:
    explicit X11HotkeyService(std::function<void()> onDisplayLost)
        : m_onDisplayLost(std::move(onDisplayLost)) {}
    ~X11HotkeyService() override { unregisterHotkey(); }

    int registerHotkey(KeyboardKey key, std::uint32_t modifiers, HotkeyIdentity,
                       std::function<void()> onPress) override {
        if (!connect()) {
            unregisterHotkey();
            return x11HotkeyNoDisplayStatus;
        }
        const std::optional<xcb_keycode_t> keycode = keycodeFor(x11HotkeyKeysym(key));
        if (!keycode) {
            unregisterHotkey();
            return noKeyStatus;
        }
        const std::uint16_t mask = x11Modifiers(modifiers);
        if (m_isGrabbed && (*keycode != m_keycode || mask != m_modifiers)) {
            ungrab();
        }
        // A grab of the same combination by the same client replaces its earlier one, so registering again
        // never piles grabs up and never opens a moment in which another client could take the key.
        m_keycode = *keycode;
        m_modifiers = mask;
        const int status = grab();
        if (status != 0) {
            ungrab();
            m_onPress = nullptr;
            return status;
        }
        m_onPress = std::move(onPress);
        // Waiting for the grabs' replies may have queued events that the socket will not announce again.
        postToMain(m_notifier.get(), [this] { readEvents(); });
        return 0;
    }

    void unregisterHotkey() override {
        if (m_isGrabbed) {
            ungrab();
        }
        m_onPress = nullptr;
    }

    void setOwnModifiers(std::uint32_t modifiers) override {
        const std::uint16_t own = x11Modifiers(modifiers);
        if (own == m_ownModifiers) {
            return;
        }
        if (!m_isGrabbed) {
            m_ownModifiers = own;
            return;
        }
        ungrabOwnVariants();
        m_ownModifiers = own;
        grabOwnVariants();
        xcb_flush(m_connection.get());
    }

private:
    bool connect() {
        if (m_connection && !xcb_connection_has_error(m_connection.get())) {
            return true;
        }
        m_notifier.reset();
        m_isGrabbed = false;
        int screenNumber = 0;
        Connection connection(xcb_connect(nullptr, &screenNumber));
        if (xcb_connection_has_error(connection.get())) {
            m_connection.reset();
            return false;
        }
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
        for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
            xcb_screen_next(&screens);
        }
        m_root = screens.data->root;
        m_connection = std::move(connection);
        m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection.get()),
                                                       QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                         [this] { readEvents(); });
        return true;
    }

    // The first key whose symbols include `keysym`.
    std::optional<xcb_keycode_t> keycodeFor(std::uint32_t keysym) {
        const xcb_setup_t* setup = xcb_get_setup(m_connection.get());
        const int count = setup->max_keycode - setup->min_keycode + 1;
        XcbPointer<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(
            m_connection.get(), xcb_get_keyboard_mapping(m_connection.get(), setup->min_keycode, count),
            nullptr));
        if (!mapping) {
            return std::nullopt;
        }
        const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping.get());
        const int perKeycode = mapping->keysyms_per_keycode;
        for (int index = 0; index < count * perKeycode; ++index) {
            if (symbols[index] == keysym) {
                return static_cast<xcb_keycode_t>(setup->min_keycode + index / perKeycode);
            }
        }
        return std::nullopt;
    }

    // The modifiers our own output adds that the combination does not have already.
    std::uint16_t ownExtra() const { return m_ownModifiers & ~m_modifiers; }

    // The combination with some of our own held modifiers added, in every lock variant. Not checked: one
    // that another client holds stays theirs (its error arrives as an event, which handle() passes over),
    // and the hot key then does not fire while that modifier is held, as without these grabs.
    void grabOwnVariants() {
        for (const std::uint16_t own : nonEmptySubsetsOf(ownExtra())) {
            for (const std::uint16_t variant : lockVariants) {
                xcb_grab_key(m_connection.get(), 1, m_root, m_modifiers | own | variant, m_keycode,
                             XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
            }
        }
    }

    // Releasing a passive grab leaves a press it has already taken to its own release, so a hot key that
    // ends our holds still sees its key come up.
    void ungrabOwnVariants() {
        for (const std::uint16_t own : nonEmptySubsetsOf(ownExtra())) {
            for (const std::uint16_t variant : lockVariants) {
                xcb_ungrab_key(m_connection.get(), m_keycode, m_root, m_modifiers | own | variant);
            }
        }
    }

    // Grabs every lock variant; the X error code of the first refused one, or 0. Then the variants with
    // our own held modifiers.
    int grab() {
        std::array<xcb_void_cookie_t, lockVariants.size()> cookies{};
        for (std::size_t i = 0; i < lockVariants.size(); ++i) {
            cookies[i] = xcb_grab_key_checked(m_connection.get(), 1, m_root, m_modifiers | lockVariants[i],
                                              m_keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        }
        int status = 0;
        // Another client's grab is refused asynchronously (BadAccess): each check waits for its reply.
        for (const xcb_void_cookie_t cookie : cookies) {
            XcbPointer<xcb_generic_error_t> error(xcb_request_check(m_connection.get(), cookie));
            if (error && status == 0) {
                status = error->error_code;
            }
        }
        m_isGrabbed = true;
        m_isKeyDown = false;
        if (status == 0) {
            grabOwnVariants();
            xcb_flush(m_connection.get());
        }
        return status;
    }

    // Releases this client's grabs of the combination (another client's grabs are not touched).
    void ungrab() {
        for (const std::uint16_t variant : lockVariants) {
            xcb_ungrab_key(m_connection.get(), m_keycode, m_root, m_modifiers | variant);
        }
        ungrabOwnVariants();
        xcb_flush(m_connection.get());
        m_isGrabbed = false;
    }

    void readEvents() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection.get())) {
            const XcbPointer<xcb_generic_event_t> owned(event);
            handle(*event);
        }
        if (xcb_connection_has_error(m_connection.get())) {
            // The server is gone: its socket would stay readable for ever. The next registration connects
            // again.
            m_notifier->setEnabled(false);
            m_isGrabbed = false;
            if (m_onDisplayLost) {
                m_onDisplayLost();
            }
        }
    }

    void handle(const xcb_generic_event_t& event) {
        const std::uint8_t type = event.response_type & 0x7f;
        if (type == XCB_KEY_PRESS) {
            const auto& press = reinterpret_cast<const xcb_key_press_event_t&>(event);
            if (press.detail != m_keycode || m_isKeyDown) {
                return;
            }
            m_isKeyDown = true;
            // Key repeat sends a release and a press with the same time stamp: not a new press.
            if (m_lastReleaseTime == press.time) {
                return;
            }
            if (const std::function<void()> onPress = m_onPress) {
                onPress();
            }
        } else if (type == XCB_KEY_RELEASE) {
            const auto& release = reinterpret_cast<const xcb_key_release_event_t&>(event);
            if (release.detail == m_keycode) {
                m_isKeyDown = false;
                m_lastReleaseTime = release.time;
            }
        }
    }

    Connection m_connection;
    xcb_window_t m_root = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
    xcb_keycode_t m_keycode = 0;
    std::uint16_t m_modifiers = 0;
    std::uint16_t m_ownModifiers = 0;  // X modifiers our own output holds down
    bool m_isGrabbed = false;
    bool m_isKeyDown = false;
    std::optional<xcb_timestamp_t> m_lastReleaseTime;
    std::function<void()> m_onPress;
    const std::function<void()> m_onDisplayLost;
};

}  // namespace

std::unique_ptr<HotkeyService> createX11HotkeyService(std::function<void()> onDisplayLost) {
    return std::make_unique<X11HotkeyService>(std::move(onDisplayLost));
}
