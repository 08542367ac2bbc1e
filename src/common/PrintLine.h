#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <string>
#include <string_view>

// The program's one printer of diagnostic lines on standard output. Any thread: the line and its newline
// go out whole, in one write under standard output's own lock, so lines printed by different threads
// never interleave; each is flushed at once, so it is seen even when a signal ends the program right
// after. Texts of the program's own are UTF-8; a QString is written as UTF-8. printLineTo() writes to
// another stream the same way (the command line's usage errors go to standard error).
inline void printLineTo(std::FILE* stream, std::string_view line) {
    std::string text;
    text.reserve(line.size() + 1);
    text.append(line);
    text.push_back('\n');
    flockfile(stream);
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
    funlockfile(stream);
}

inline void printLineTo(std::FILE* stream, const QString& line) {
    const QByteArray utf8 = line.toUtf8();
    printLineTo(stream, std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

inline void printLine(std::string_view line) {
    printLineTo(stdout, line);
}

inline void printLine(const char* line) {
    printLine(std::string_view(line));
}

inline void printLine(const QString& line) {
    printLineTo(stdout, line);
}
