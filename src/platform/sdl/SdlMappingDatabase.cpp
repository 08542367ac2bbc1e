#include "platform/sdl/SdlMappingDatabase.h"

#include "common/PrintLine.h"
#include "common/RegularFile.h"
#include "platform/sdl/SdlMessages.h"

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_rwops.h>

#include <QFileInfo>

#include <algorithm>

namespace msg = sdl_messages;
using Outcome = RegularFileRead::Outcome;

SdlMappingDatabase::SdlMappingDatabase(const QString& path) : m_path(path), m_shownPath(path.toUtf8()) {
    if (path.isEmpty()) {
        return;  // no settings directory to look in
    }
    // A look at the folder's entry, which never waits on the file itself.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
        printLine(msg::mappingDatabaseMissing(m_shownPath.toStdString()));
        return;
    }
    m_state = State::reading;
}

void SdlMappingDatabase::addSlice() {
    if (m_state == State::reading) {
        read();
        return;
    }
    if (m_state != State::adding) {
        return;
    }
    // Whole lines, as many as fit the slice's time, judged by the slice before.
    qsizetype end = m_position;
    for (int line = 0; line < m_linesPerSlice && end < m_bytes.size(); ++line) {
        const qsizetype newline = m_bytes.indexOf('\n', end);
        end = newline < 0 ? m_bytes.size() : newline + 1;
    }
    const auto started = std::chrono::steady_clock::now();
    if (end > m_position) {
        SDL_RWops* slice =
            SDL_RWFromConstMem(m_bytes.constData() + m_position, static_cast<int>(end - m_position));
        // SDL keeps the lines for this platform and returns how many it added, or −1.
        m_added += std::max(SDL_GameControllerAddMappingsFromRW(slice, 1), 0);
    }
    const auto took = std::chrono::steady_clock::now() - started;
    if (took < kSliceTime / 2) {
        m_linesPerSlice *= 2;
    } else if (took > kSliceTime) {
        m_linesPerSlice = std::max(1, m_linesPerSlice / 2);
    }
    m_position = end;
    if (m_position >= m_bytes.size()) {
        printLine(msg::mappingDatabaseAdded(m_shownPath.toStdString(), m_added));
        finish();
    }
}

void SdlMappingDatabase::read() {
    RegularFileRead file = readRegularFile(m_path);
    switch (file.outcome) {
        case Outcome::read:
            m_bytes = std::move(file.bytes);
            m_state = State::adding;
            // An empty file adds nothing; the next slice says so.
            return;
        case Outcome::missing:
            printLine(msg::mappingDatabaseMissing(m_shownPath.toStdString()));
            break;
        case Outcome::notRegular:
            printLine(msg::mappingDatabaseNotRegular(m_shownPath.toStdString()));
            break;
        case Outcome::failed:
            printLine(
                msg::mappingDatabaseUnreadable(m_shownPath.toStdString(), file.error.toUtf8().constData()));
            break;
    }
    finish();
}

void SdlMappingDatabase::finish() {
    m_state = State::done;
    m_bytes.clear();
}
