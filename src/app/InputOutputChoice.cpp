#include "app/InputOutputChoice.h"

#include "app/AppMessages.h"

#include "common/PrintLine.h"
#include "interfaces/NullInputOutput.h"
#include "platform/uinput/UinputOutput.h"
#if ZANDREL_WITH_X11
#include "platform/x11/XTestOutput.h"
#endif

#include <QByteArray>

namespace {

const QString kUinputPath = QStringLiteral("/dev/uinput");

std::unique_ptr<InputOutput> announce(std::unique_ptr<InputOutput> output, const QString& detail) {
    printLine(app_messages::inputOutputChosen(output->name(), detail));
    return output;
}

}  // namespace

std::unique_ptr<InputOutput> createSessionUinputOutput(
    [[maybe_unused]] DesktopSession session, const QString& path,
    [[maybe_unused]] const std::function<void()>& onDisplayLost, QString* detail, QString* whyNot) {
    // On an X11 session the pointer moves through XTest: the device's relative motion would go through
    // the X server's pointer acceleration (and libinput's), XTest's absolute moves arrive as exact pixels.
    // On Wayland the compositor's pointer is out of XTest's reach.
#if ZANDREL_WITH_X11
    auto pointer = session == DesktopSession::wayland ? nullptr : createXTestPointerOutput(onDisplayLost);
#else
    std::nullptr_t pointer = nullptr;  // no XTest: the device moves the pointer too
#endif
    const QString pointerDetail = pointer ? QStringLiteral("; 指针移动经 XTest") : QString();
    auto uinput = createUinputOutput(path, std::move(pointer), whyNot);
    if (uinput && detail) {
        *detail = QStringLiteral("虚拟设备 Zandrel virtual input, %1%2").arg(path, pointerDetail);
    }
    return uinput;
}

std::unique_ptr<InputOutput> chooseInputOutput(DesktopSession session,
                                               const std::function<void()>& onDisplayLost) {
    QString uinputDetail;
    QString uinputMissing;
    if (auto uinput =
            createSessionUinputOutput(session, kUinputPath, onDisplayLost, &uinputDetail, &uinputMissing)) {
        return announce(std::move(uinput), uinputDetail);
    }
#if ZANDREL_WITH_X11
    const QString display = QString::fromLocal8Bit(qgetenv("DISPLAY"));
    if (session == DesktopSession::wayland) {
        if (auto xtest = createXTestOutput(InputReach::x11WindowsOnly, onDisplayLost)) {
            return announce(std::move(xtest),
                            QStringLiteral("XWayland 显示 %1: 按键只送达 X11 (XWayland) 窗口, 原生 Wayland "
                                           "窗口收不到; uinput 不可用: %2")
                                .arg(display, uinputMissing));
        }
    } else if (auto xtest = createXTestOutput(InputReach::everyWindow, onDisplayLost)) {
        return announce(std::move(xtest), QStringLiteral("X 显示 %1").arg(display));
    }
#endif
    return announce(std::make_unique<NullInputOutput>(),
                    QStringLiteral("%1 不可写, 也没有带 XTEST 的 X 显示: 无法发送按键").arg(kUinputPath));
}

std::unique_ptr<StuckInputRelease> openStuckInputRelease() {
#if ZANDREL_WITH_X11
    return createXTestStuckInputRelease();
#else
    return nullptr;
#endif
}
