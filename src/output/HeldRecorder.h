#pragma once

#include "common/Mutex.h"
#include "output/HeldRecord.h"
#include "output/HeldRecordFile.h"

#include <condition_variable>
#include <optional>
#include <thread>
#include <vector>

// Keeps the record file in step with what the program's holds have down, so that a later start (or
// `zandrel --release`) can let go of what a SIGKILL left held. The file is written on a thread of the
// recorder's own, never by the thread that pressed: a write takes about 10 µs on the tmpfs of
// XDG_RUNTIME_DIR but milliseconds at worst on a disk. Changes that come faster than the writes are
// merged: the file always ends as the last of them. Nothing held: no file.
//
// Threads: update() from any thread (it only hands the state over, under m_mutex); construction and
// destruction on one thread (the main thread in the program).
class HeldRecorder {
public:
    HeldRecorder(HeldRecordFile file, HeldRecord::Owner owner);
    // Writes what is still to be written (the last state), then ends its thread.
    ~HeldRecorder();
    HeldRecorder(const HeldRecorder&) = delete;
    HeldRecorder& operator=(const HeldRecorder&) = delete;

    void update(const std::vector<OutputTarget>& held);

private:
    void run();  // the writer thread
    void store(const std::vector<OutputTarget>& held);

    const HeldRecordFile m_file;
    const HeldRecord::Owner m_owner;
    Mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<std::vector<OutputTarget>> m_pending GUARDED_BY(m_mutex);  // not yet written
    bool m_stopping GUARDED_BY(m_mutex) = false;
    bool m_failureReported = false;  // writer thread only
    std::thread m_thread;            // started last, joined first
};
