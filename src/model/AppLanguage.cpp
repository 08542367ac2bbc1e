#include "model/AppLanguage.h"

QString rawValue(AppLanguage language) {
    return language == AppLanguage::chinese ? QStringLiteral("中文") : QStringLiteral("EN");
}

std::optional<AppLanguage> appLanguageFromRawValue(const QString& raw) {
    for (AppLanguage language : kAllAppLanguages) {
        if (rawValue(language) == raw) {
            return language;
        }
    }
    return std::nullopt;
}

QString nativeName(AppLanguage language) {
    return language == AppLanguage::chinese ? QStringLiteral("简体中文") : QStringLiteral("English");
}
