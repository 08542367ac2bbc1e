#include "ManagerFixture.h"

#include <QCoreApplication>
#include <QRegularExpression>

void ManagerFixture::SetUp() {
    captured = std::make_unique<testing_support::CapturedStdout>();
    keyboard = std::make_unique<KeyboardSimulator>(output, localization);
}

void ManagerFixture::TearDown() {
    manager.reset();
    keyboard.reset();
    captured.reset();
}

void ManagerFixture::createManager() {
    manager = std::make_unique<GameControllerManager>(
        ControllerManagerServices{controllers, *keyboard, keyboard->held(), files, localization});
    runQueued();
    testing_support::processEventsFor(std::chrono::milliseconds(10));
}

void ManagerFixture::runQueued() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

QStringList ManagerFixture::messages() {
    static const QRegularExpression prefix(QStringLiteral("^\\[[^\\]]+\\] "));
    QStringList result;
    for (const QString& line : captured->lines()) {
        const auto match = prefix.match(line);
        if (match.hasMatch()) {
            result << line.mid(match.capturedLength());
        }
    }
    return result;
}

QStringList ManagerFixture::messagesSinceMark() {
    return messages().mid(m_marked);
}

std::shared_ptr<FakeController> ManagerFixture::pad(const QString& name, const QString& category) {
    return std::make_shared<FakeController>(name, category);
}
