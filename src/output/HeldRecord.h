#pragma once

#include "interfaces/OutputTarget.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <variant>
#include <vector>

// What one running Zandrel holds down on one X display, as its record file keeps it: the owner (process id
// and start time, which together name one process), the display, and the keys, modifiers and mouse buttons
// its holds have down. JSON, at most kMaxBytes; the decoder trusts nothing: an entry that is not one of the
// known keys, modifiers or mouse buttons makes the whole record unreadable.
struct HeldRecord {
    static constexpr qsizetype kMaxBytes = 4096;

    struct Owner {
        std::int64_t pid = 0;
        std::uint64_t started = 0;
        friend bool operator==(const Owner&, const Owner&) = default;
    };

    Owner owner;
    QString display;  // normalised (normalisedDisplay)
    std::vector<OutputTarget> held;

    QByteArray encode() const;
    // The record in `bytes`, or why there is none (a phrase for the log line).
    static std::variant<HeldRecord, QString> decode(const QByteArray& bytes);
};

// A display name as the record names it: the screen number dropped (":0.0" and ":0" are one display), and
// every character but letters, digits and ":._-" replaced, so that the name is one file name.
QString normalisedDisplay(const QString& display);

// How the log line names what was let go of: "Control_L", "SPACE", "鼠标左键".
QString heldTargetName(const OutputTarget& target);
