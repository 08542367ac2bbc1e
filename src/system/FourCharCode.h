#pragma once

#include <QString>

#include <cstdint>

// The first four bytes of `text` in the Mac OS Roman encoding, packed big-endian into an integer (a
// shorter text gives a smaller value, with no filling bytes): "ZNDL" gives 1515078732. A text that Mac OS
// Roman cannot encode gives 0, as does the empty text.
std::int64_t fourCharCodeValue(const QString& text);
