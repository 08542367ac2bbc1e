#include "common/ScrollNotches.h"
#include "platform/uinput/UinputOutput.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <linux/input.h>

#include <QFile>

#include <fcntl.h>
#include <unistd.h>
#include <climits>
#include <vector>

namespace {

struct Written {
    int type;
    int code;
    int value;
    bool operator==(const Written&) const = default;
};

void PrintTo(const Written& event, std::ostream* out) {
    *out << "{" << event.type << ", " << event.code << ", " << event.value << "}";
}

constexpr Written kReport{EV_SYN, SYN_REPORT, 0};

// The backend over a pipe: everything it writes is read back as kernel input events.
class UinputStream : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(pipe2(m_fds, O_CLOEXEC | O_NONBLOCK), 0);
        output = createUinputStreamOutput(m_fds[1]);
    }
    void TearDown() override {
        output.reset();
        close(m_fds[0]);
        close(m_fds[1]);
    }

    std::vector<Written> written() {
        std::vector<Written> events;
        input_event event{};
        while (read(m_fds[0], &event, sizeof event) == static_cast<ssize_t>(sizeof event)) {
            events.push_back({event.type, event.code, event.value});
        }
        return events;
    }

    std::unique_ptr<InputOutput> output;

private:
    int m_fds[2] = {-1, -1};
};

TEST_F(UinputStream, AKeyIsDownWithAReportThenUpWithAReport) {
    ASSERT_TRUE(output->post(KeyboardKey::space, Press::down));
    ASSERT_TRUE(output->post(KeyboardKey::space, Press::up));
    ASSERT_TRUE(output->post(KeyboardKey::a, Press::down));
    ASSERT_TRUE(output->post(KeyboardKey::a, Press::up));
    const std::vector<Written> expected = {
        {EV_KEY, KEY_SPACE, 1}, kReport, {EV_KEY, KEY_SPACE, 0}, kReport,
        {EV_KEY, KEY_A, 1},     kReport, {EV_KEY, KEY_A, 0},     kReport,
    };
    EXPECT_EQ(written(), expected);
    EXPECT_TRUE(output->isTrusted(true));
    EXPECT_EQ(output->name(), "uinput");
}

TEST_F(UinputStream, MovesAreRelativeAndOmitAStillAxis) {
    struct Case {
        int dx;
        int dy;
        std::vector<Written> expected;
    };
    const Case cases[] = {
        {3, -2, {{EV_REL, REL_X, 3}, {EV_REL, REL_Y, -2}, kReport}},
        {0, 5, {{EV_REL, REL_Y, 5}, kReport}},
        {-7, 0, {{EV_REL, REL_X, -7}, kReport}},
        {0, 0, {}},
    };
    for (const Case& move : cases) {
        EXPECT_TRUE(output->movePointerBy(move.dx, move.dy));
        EXPECT_EQ(written(), move.expected) << move.dx << "," << move.dy;
    }
}

TEST_F(UinputStream, ModifiersAndMouseButtonsAreKeysOfTheirOwnCodes) {
    struct Case {
        OutputTarget target;
        int code;
    };
    const std::vector<Case> cases = {
        {KeyModifier::ctrl, KEY_LEFTCTRL}, {KeyModifier::shift, KEY_LEFTSHIFT},
        {KeyModifier::alt, KEY_LEFTALT},   {KeyModifier::super, KEY_LEFTMETA},
        {MouseButton::left, BTN_LEFT},     {MouseButton::right, BTN_RIGHT},
        {MouseButton::middle, BTN_MIDDLE},
    };
    for (const Case& press : cases) {
        ASSERT_TRUE(output->post(press.target, Press::down));
        ASSERT_TRUE(output->post(press.target, Press::up));
        const std::vector<Written> expected = {
            {EV_KEY, press.code, 1}, kReport, {EV_KEY, press.code, 0}, kReport};
        EXPECT_EQ(written(), expected) << press.code;
    }
}

TEST_F(UinputStream, ScrollingIsHighResolutionWithAWheelNotchAtEach120Units) {
    constexpr int unit = kHiResUnitsPerPixel;
    constexpr int notch = kPixelsPerNotch;
    constexpr int kEnd = INT_MIN;  // ends the scroll instead of scrolling
    struct Case {
        int vertical;
        int horizontal;
        std::vector<Written> expected;
    };
    const Case cases[] = {
        {3, 0, {{EV_REL, REL_WHEEL_HI_RES, 3 * unit}, kReport}},
        {notch - 6, 0, {{EV_REL, REL_WHEEL_HI_RES, (notch - 6) * unit}, kReport}},
        // 3 + 54 + 3 px = 60 px = 120 units: one whole notch up.
        {3, 0, {{EV_REL, REL_WHEEL_HI_RES, 3 * unit}, {EV_REL, REL_WHEEL, 1}, kReport}},
        {0, -notch, {{EV_REL, REL_HWHEEL_HI_RES, -120}, {EV_REL, REL_HWHEEL, -1}, kReport}},
        {-2 * notch - 1,
         1,
         {{EV_REL, REL_WHEEL_HI_RES, -240 - unit},
          {EV_REL, REL_WHEEL, -2},
          {EV_REL, REL_HWHEEL_HI_RES, unit},
          kReport}},
        // The vertical part kept is -1 px. Going up drops it: the next notch up takes a whole notch of
        // travel, and the hi-res stream carries every pixel all along.
        {1, 0, {{EV_REL, REL_WHEEL_HI_RES, unit}, kReport}},
        {notch - 2, 0, {{EV_REL, REL_WHEEL_HI_RES, (notch - 2) * unit}, kReport}},
        {1, 0, {{EV_REL, REL_WHEEL_HI_RES, unit}, {EV_REL, REL_WHEEL, 1}, kReport}},
        // The end of a scroll writes nothing and drops the part kept.
        {notch - 1, 0, {{EV_REL, REL_WHEEL_HI_RES, (notch - 1) * unit}, kReport}},
        {kEnd, 0, {}},
        {1, 0, {{EV_REL, REL_WHEEL_HI_RES, unit}, kReport}},
        {0, 0, {}},
        // Huge amounts are clamped to 20 notches, in both streams alike.
        {1'000'000'000, 0, {{EV_REL, REL_WHEEL_HI_RES, 20 * 120}, {EV_REL, REL_WHEEL, 20}, kReport}},
    };
    for (const Case& scroll : cases) {
        if (scroll.vertical == kEnd) {
            output->endScroll();
        } else {
            output->scrollByPixels(scroll.vertical, scroll.horizontal);
        }
        EXPECT_EQ(written(), scroll.expected) << scroll.vertical << "," << scroll.horizontal;
    }
}

// Stands in for the pointer output the program hands over on an X11 session.
class PointerMoves final : public PointerOutput {
public:
    bool movePointerBy(int dx, int dy) override {
        moves.emplace_back(dx, dy);
        return answer;
    }
    void scrollByPixels(int, int) override {}
    void endScroll() override {}

    std::vector<std::pair<int, int>> moves;
    bool answer = true;
};

TEST(UinputStreamWithPointer, MovesGoToThePointerOutputAndEverythingElseToTheDevice) {
    int fds[2] = {-1, -1};
    ASSERT_EQ(pipe2(fds, O_CLOEXEC | O_NONBLOCK), 0);
    auto pointer = std::make_unique<PointerMoves>();
    PointerMoves& moves = *pointer;
    auto output = createUinputStreamOutput(fds[1], std::move(pointer));
    EXPECT_TRUE(output->movePointerBy(15, -7));
    moves.answer = false;
    EXPECT_FALSE(output->movePointerBy(-3, 0));
    EXPECT_TRUE(output->post(MouseButton::left, Press::down));
    EXPECT_TRUE(output->post(MouseButton::left, Press::up));
    output->scrollByPixels(kPixelsPerNotch, 0);
    EXPECT_EQ(moves.moves, (std::vector<std::pair<int, int>>{{15, -7}, {-3, 0}}));
    std::vector<Written> events;
    input_event event{};
    while (read(fds[0], &event, sizeof event) == static_cast<ssize_t>(sizeof event)) {
        events.push_back({event.type, event.code, event.value});
    }
    const std::vector<Written> expected = {
        {EV_KEY, BTN_LEFT, 1},  kReport, {EV_KEY, BTN_LEFT, 0}, kReport, {EV_REL, REL_WHEEL_HI_RES, 120},
        {EV_REL, REL_WHEEL, 1}, kReport};
    EXPECT_EQ(events, expected);
    output.reset();
    close(fds[0]);
    close(fds[1]);
}

TEST(UinputDevice, AMissingNodeGivesNoBackendAndSaysWhy) {
    testing_support::CapturedStdout captured;
    EXPECT_EQ(createUinputOutput(QStringLiteral("/nonexistent/uinput")), nullptr);
    const QStringList lines = captured.lines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("⚠️  uinput 不可用: /nonexistent/uinput: ")))
        << lines[0].toStdString();
}

TEST(UinputDevice, TheRealNodeCreatesTheDevice) {
    if (!QFile::exists(QStringLiteral("/dev/uinput"))) {
        GTEST_SKIP() << "no /dev/uinput on this machine; the real-kernel test covers the device";
    }
    if (access("/dev/uinput", W_OK) != 0) {
        GTEST_SKIP() << "/dev/uinput is not writable for this user (install the udev rule)";
    }
    auto output = createUinputOutput();
    ASSERT_NE(output, nullptr);
    EXPECT_TRUE(output->isTrusted(false));
    EXPECT_TRUE(output->post(KeyboardKey::f12, Press::down));
    EXPECT_TRUE(output->post(KeyboardKey::f12, Press::up));
}

}  // namespace
