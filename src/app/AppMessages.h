#pragma once

#include <QString>

#include <string>

// Every line the application itself prints, in one place. Texts from the C library (strerror) pass
// through as bytes.
namespace app_messages {

inline std::string signalReceived(const char* signalName) {
    return std::string("🛑 收到 ") + signalName + "，正在退出";
}
inline std::string signalsNotWatched(const char* reason) {
    return std::string("⚠️ 无法监听退出信号: ") + reason;
}
inline QString inputOutputChosen(const QString& backend, const QString& detail) {
    return QStringLiteral("🖥️  输入输出: %1 (%2)").arg(backend, detail);
}

}  // namespace app_messages
