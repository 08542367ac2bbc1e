#include "app/InputOutputChoice.h"

#include "app/AppMessages.h"

#include "platform/NullInputOutput.h"
#include "platform/PrintLine.h"
#include "platform/uinput/UinputOutput.h"
#include "platform/x11/XTestOutput.h"

#include <QByteArray>

namespace {

const QString kUinputPath = QStringLiteral("/dev/uinput");

std::unique_ptr<InputOutput> announce(std::unique_ptr<InputOutput> output, const QString& detail) {
    printLine(app_messages::inputOutputChosen(output->name(), detail));
    return output;
}

}  // namespace

std::unique_ptr<InputOutput> chooseInputOutput() {
    if (auto uinput = createUinputOutput(kUinputPath)) {
        return announce(std::move(uinput),
                        QStringLiteral("虚拟设备 Zandrel virtual input, %1").arg(kUinputPath));
    }
    if (auto xtest = createXTestOutput()) {
        return announce(std::move(xtest),
                        QStringLiteral("X 显示 %1").arg(QString::fromLocal8Bit(qgetenv("DISPLAY"))));
    }
    return announce(std::make_unique<NullInputOutput>(),
                    QStringLiteral("%1 不可写, 也没有带 XTEST 的 X 显示: 无法发送按键").arg(kUinputPath));
}
