#pragma once

#include <QString>

#include <optional>

// The family of the attached controller.
enum class ControllerType { unknown, xbox, ps4, ps5, switchPro };

// The name the connection log uses ("Unknown", "Xbox", "PS4 DualShock 4", "PS5 DualSense",
// "Switch Pro Controller").
QString logName(ControllerType type);

// Classification by the lower-cased vendor name and product category, first matching rule wins.
ControllerType identifyControllerType(const std::optional<QString>& vendorName,
                                      const QString& productCategory);
