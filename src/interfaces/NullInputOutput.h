#pragma once

#include "interfaces/InputOutput.h"

// The backend when no way to post input exists (no writable /dev/uinput, no X display with XTEST): every
// trust query answers no and nothing is ever posted, so the program still runs and says what is missing.
class NullInputOutput final : public InputOutput {
public:
    bool isTrusted(bool) override { return false; }
    bool post(OutputTarget, Press) override { return false; }
    bool movePointerBy(int, int) override { return false; }
    void scrollByPixels(int, int) override {}
    void endScroll() override {}
    QString name() const override { return QStringLiteral("none"); }
};
