#pragma once

#include <QString>

#include <array>
#include <optional>

enum class AppLanguage { english, chinese };

inline constexpr std::array<AppLanguage, 2> kAllAppLanguages = {AppLanguage::english, AppLanguage::chinese};

// "EN" or "中文": the stored form and the code the language menu shows.
QString rawValue(AppLanguage language);
// Exact, case-sensitive match of a raw value; anything else is no language.
std::optional<AppLanguage> appLanguageFromRawValue(const QString& raw);
// The language's own name in its menu entry: "English" / "简体中文".
QString nativeName(AppLanguage language);

// The language rule: the Chinese form exactly when the language is Chinese.
inline QString localized(AppLanguage language, const QString& english, const QString& chinese) {
    return language == AppLanguage::chinese ? chinese : english;
}
