// Controller names are untrusted text from the device. Whatever a device calls itself (control characters
// that could forge log lines, markup, a thousand characters, bytes that are not UTF-8), the log shows it as
// one plain line, the connection card shows it as plain text, and the window keeps its layout.
// The whole program in this process (ZandrelApp) on a real X server, with SDL virtual controllers.
#include "app/ZandrelApp.h"
#include "controller/GameControllerManager.h"
#include "platform/sdl/SdlVirtualPad.h"
#include "support/TestSupport.h"
#include "ui/ContentView.h"
#include "ui/ElidedLabel.h"
#include "ui/MainWindow.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using testing_support::CapturedStdout;
using testing_support::processEventsFor;
using testing_support::waitUntil;

namespace {

bool hasControlCharacter(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

struct Layout {
    QSize window;
    QSize minimum;
    QRect name;  // the card's name label, in window coordinates
};

Layout layoutOf(MainWindow& window, const ElidedLabel& name) {
    return {window.size(), window.minimumSizeHint(), QRect(name.mapTo(&window, QPoint(0, 0)), name.size())};
}

}  // namespace

TEST(NamesHostileTest, ADevicesNameIsOnePlainLineInTheLogAndPlainTextOnTheCard) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "needs an X server";
    ZandrelApp app;
    MainWindow& window = app.window();
    window.present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    GameControllerManager& manager = window.contentView()->controllerManager();
    auto* name = window.findChild<ElidedLabel*>(QStringLiteral("deviceName"));
    ASSERT_NE(name, nullptr);

    // The layout with an ordinary name, to compare with.
    Layout ordinary;
    {
        auto pad = SdlVirtualPad::attach(app.controllerServices(),
                                         {0x045e, 0x02ea, QStringLiteral("Xbox Pad"), true});
        ASSERT_NE(pad, nullptr);
        ASSERT_TRUE(
            waitUntil([&] { return manager.connectedControllerName() == QStringLiteral("Xbox Pad"); }, 10s));
        processEventsFor(100ms);
        ordinary = layoutOf(window, *name);
        pad->detach();
        ASSERT_TRUE(waitUntil([&] { return !manager.isControllerConnected(); }, 10s));
    }

    struct Case {
        const char* what;
        QString name;
    };
    const Case cases[] = {
        {"control characters", QStringLiteral("Pad\n[00:00:00] 🎮 按下: A\r\x1b[31m\t\a\x7f end")},
        {"markup", QStringLiteral("<b>bold</b><img src=x><a href='https://example.org'>link</a>&amp;<br>")},
        {"1 000 characters", QString(1000, QLatin1Char('W'))},
        // SDL hands over bytes; the backend decodes them as UTF-8, with replacement characters for bad ones.
        {"invalid UTF-8", QString::fromUtf8("\xff\xfe\xc3\x28 Pad \xed\xa0\x80\xf8\x88\x80\x80\x80")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CapturedStdout out;
        auto pad = SdlVirtualPad::attach(app.controllerServices(), {0x054c, 0x09cc, c.name, true});
        ASSERT_NE(pad, nullptr);
        ASSERT_TRUE(waitUntil([&] { return manager.isControllerConnected(); }, 10s));
        processEventsFor(100ms);
        const QString shown = manager.connectedControllerName();

        // The log: the attach line holds the name on one line, with no control character in any entry, and
        // nothing the name contains starts a line of its own on standard output.
        const QStringList logs = manager.debugLogs();
        EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [](const QString& line) {
            return line.contains(QStringLiteral("✅ 成功连接手柄: "));
        }));
        for (const QString& line : logs) {
            EXPECT_FALSE(hasControlCharacter(line)) << line.toStdString();
        }
        for (const QString& line : out.lines()) {
            EXPECT_FALSE(line.startsWith(QStringLiteral("[00:00:00]"))) << line.toStdString();
            EXPECT_FALSE(line.contains(QLatin1Char('\x1b'))) << line.toStdString();
        }

        // The card: plain text, drawn on one line, never interpreted as markup.
        EXPECT_EQ(name->textFormat(), Qt::PlainText);
        EXPECT_EQ(name->text(), shown);
        EXPECT_FALSE(name->displayedText().contains(QLatin1Char('\n')));

        // The layout: the window keeps its size and minimum, the name stays inside the card's place.
        const Layout now = layoutOf(window, *name);
        EXPECT_EQ(now.window, ordinary.window);
        EXPECT_LE(now.minimum.width(), ordinary.minimum.width());
        EXPECT_LE(now.minimum.height(), ordinary.minimum.height());
        EXPECT_EQ(now.name, ordinary.name);

        pad->detach();
        ASSERT_TRUE(waitUntil([&] { return !manager.isControllerConnected(); }, 10s));
    }
}
