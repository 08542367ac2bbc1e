#include "controller/ControllerType.h"

#include <array>

namespace {

enum class Subject { name, category };

struct Rule {
    Subject subject;
    const char* text;
    ControllerType type;
};

// Tried in this order; the first rule whose text the lower-cased subject contains decides.
constexpr std::array<Rule, 10> kRules = {{
    {Subject::name, "xbox", ControllerType::xbox},
    {Subject::name, "360", ControllerType::xbox},
    {Subject::category, "xbox", ControllerType::xbox},
    {Subject::name, "dualshock", ControllerType::ps4},
    {Subject::name, "wireless controller", ControllerType::ps4},
    {Subject::category, "dualshock", ControllerType::ps4},
    {Subject::name, "dualsense", ControllerType::ps5},
    {Subject::category, "dualsense", ControllerType::ps5},
    {Subject::name, "switch", ControllerType::switchPro},
    {Subject::name, "pro controller", ControllerType::switchPro},
}};

}  // namespace

QString logName(ControllerType type) {
    switch (type) {
        case ControllerType::unknown:
            return QStringLiteral("Unknown");
        case ControllerType::xbox:
            return QStringLiteral("Xbox");
        case ControllerType::ps4:
            return QStringLiteral("PS4 DualShock 4");
        case ControllerType::ps5:
            return QStringLiteral("PS5 DualSense");
        case ControllerType::switchPro:
            return QStringLiteral("Switch Pro Controller");
    }
    return QStringLiteral("Unknown");
}

ControllerType identifyControllerType(const std::optional<QString>& vendorName,
                                      const QString& productCategory) {
    const QString name = vendorName.value_or(QString()).toLower();
    const QString category = productCategory.toLower();
    for (const Rule& rule : kRules) {
        const QString& subject = rule.subject == Subject::name ? name : category;
        if (subject.contains(QLatin1String(rule.text), Qt::CaseSensitive)) {
            return rule.type;
        }
    }
    return ControllerType::unknown;
}
