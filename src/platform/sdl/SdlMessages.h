#pragma once

#include <string>

// Every line the SDL backend prints, in one place. Paths arrive as UTF-8 and SDL's errors pass through as
// SDL wrote them.
namespace sdl_messages {

inline std::string initFailed(const char* error) {
    return std::string("❌ SDL 手柄子系统初始化失败: ") + error;
}
inline std::string mappingDatabaseMissing(const std::string& path) {
    return "💡 未找到手柄映射文件 " + path + "（可选）";
}
inline std::string mappingDatabaseUnreadable(const std::string& path, const char* error) {
    return "⚠️  无法读取手柄映射文件 " + path + ": " + error;
}
inline std::string mappingDatabaseNotRegular(const std::string& path) {
    return "⚠️  手柄映射文件 " + path + " 不是普通文件，未读取";
}
inline std::string mappingDatabaseAdded(const std::string& path, int added) {
    return "🎮 已从 " + path + " 添加 " + std::to_string(added) + " 个手柄映射";
}

}  // namespace sdl_messages
