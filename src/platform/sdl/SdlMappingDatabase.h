#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstddef>

// The user's gamecontrollerdb.txt (SDL's community format, one controller per line), added to SDL's
// mappings a slice at a time, so that users can add controllers SDL does not know. SDL's own adding takes
// longer the more mappings it holds (50 000 lines take minutes): the SDL thread adds one slice of lines
// between its pumps, after the start-up, so neither the first frame nor the controllers' input wait for
// it. Only a regular file is read (a FIFO or a link to /dev/zero gets a line of its own). Says on standard
// output what it did; a missing or unreadable file changes nothing. SDL thread only, after SDL_Init.
class SdlMappingDatabase {
public:
    // An empty path looks nowhere and says nothing. Nothing is read yet; a missing file is reported now.
    explicit SdlMappingDatabase(const QString& path);

    // Lines are still to be added (or the file still to be read).
    bool isAdding() const { return m_state != State::done; }
    // Reads the file or adds the next slice of lines; says what was added once the last slice is in.
    void addSlice();

    // How long one slice should take at most: the pause the SDL thread's pumping takes for it.
    static constexpr std::chrono::milliseconds kSliceTime{4};

private:
    enum class State { reading, adding, done };

    void read();
    void finish();

    QString m_path;
    QByteArray m_shownPath;  // UTF-8, for the lines
    State m_state = State::done;
    QByteArray m_bytes;
    qsizetype m_position = 0;
    int m_added = 0;
    int m_linesPerSlice = 64;  // adapts to how long SDL takes per line
};
