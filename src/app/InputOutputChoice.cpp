#include "app/InputOutputChoice.h"

#include "platform/NullInputOutput.h"
#include "platform/uinput/UinputOutput.h"
#include "platform/x11/XTestOutput.h"

#include <QByteArray>

#include <cstdio>

namespace {

const QString kUinputPath = QStringLiteral("/dev/uinput");

std::unique_ptr<InputOutput> announce(std::unique_ptr<InputOutput> output, const QString& detail) {
    std::printf("🖥️  输入输出: %s (%s)\n", output->name().toUtf8().constData(),
                detail.toUtf8().constData());
    std::fflush(stdout);
    return output;
}

}  // namespace

std::unique_ptr<InputOutput> chooseInputOutput() {
    // On an X11 session the pointer moves through XTest: the device's relative motion would go through
    // the X server's pointer acceleration (and libinput's), XTest's absolute moves arrive as exact pixels.
    auto pointer = createXTestPointerOutput();
    const QString pointerDetail = pointer ? QStringLiteral("; 指针移动经 XTest") : QString();
    if (auto uinput = createUinputOutput(kUinputPath, std::move(pointer))) {
        return announce(
            std::move(uinput),
            QStringLiteral("虚拟设备 Zandrel virtual input, %1%2").arg(kUinputPath, pointerDetail));
    }
    if (auto xtest = createXTestOutput()) {
        return announce(std::move(xtest),
                        QStringLiteral("X 显示 %1").arg(QString::fromLocal8Bit(qgetenv("DISPLAY"))));
    }
    return announce(std::make_unique<NullInputOutput>(),
                    QStringLiteral("%1 不可写, 也没有带 XTEST 的 X 显示: 无法发送按键").arg(kUinputPath));
}
