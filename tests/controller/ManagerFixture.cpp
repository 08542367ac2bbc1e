#include "ManagerFixture.h"

#include <QCoreApplication>
#include <QRegularExpression>

void ManagerFixture::SetUp() {
    captured = std::make_unique<testing_support::CapturedStdout>();
    keyboard = testing_support::ManagerParts{controllers, files, localization}.makeKeyboard(output);
}

void ManagerFixture::TearDown() {
    manager.reset();
    keyboard.reset();
    captured.reset();
}

void ManagerFixture::createManager() {
    manager = testing_support::ManagerParts{controllers, files, localization}.makeManager(*keyboard);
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
