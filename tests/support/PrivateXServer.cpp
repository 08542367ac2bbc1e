#include "support/PrivateXServer.h"

#include "support/TestSupport.h"

PrivateXServer::PrivateXServer(Reset reset) {
    m_server.setProcessChannelMode(QProcess::SeparateChannels);
    m_server.setStandardErrorFile(QProcess::nullDevice());
    // -displayfd: the server picks a free display and writes its number, once it accepts clients.
    QStringList arguments = {QStringLiteral("-displayfd"),   QStringLiteral("1"),
                             QStringLiteral("-screen"),      QStringLiteral("0"),
                             QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                             QStringLiteral("tcp")};
    if (reset == Reset::never) {
        arguments.append(QStringLiteral("-noreset"));
    }
    m_server.start(QStringLiteral("Xvfb"), arguments);
    if (!m_server.waitForStarted(10000)) {
        return;
    }
    QByteArray number;
    testing_support::waitUntil(
        [&] {
            number += m_server.readAllStandardOutput();
            return number.contains('\n') || m_server.state() != QProcess::Running;
        },
        std::chrono::seconds(20));
    if (number.contains('\n')) {
        m_display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    }
}

PrivateXServer::~PrivateXServer() {
    kill();
}

void PrivateXServer::kill() {
    if (m_server.state() != QProcess::NotRunning) {
        m_server.kill();
        m_server.waitForFinished(10000);
    }
}
