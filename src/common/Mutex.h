#pragma once

#include <mutex>

// Clang's thread-safety analysis (-Wthread-safety) checks these notes: a member GUARDED_BY(m) is touched
// only with m held, a function that REQUIRES(m) is called only with it held, one that EXCLUDES(m) only
// without. Under other compilers they are empty.
#if defined(__clang__)
#define ZANDREL_THREAD_ATTRIBUTE(x) __attribute__((x))
#else
#define ZANDREL_THREAD_ATTRIBUTE(x)
#endif

#define CAPABILITY(x) ZANDREL_THREAD_ATTRIBUTE(capability(x))
#define SCOPED_CAPABILITY ZANDREL_THREAD_ATTRIBUTE(scoped_lockable)
#define GUARDED_BY(x) ZANDREL_THREAD_ATTRIBUTE(guarded_by(x))
#define ACQUIRED_AFTER(...) ZANDREL_THREAD_ATTRIBUTE(acquired_after(__VA_ARGS__))
#define REQUIRES(...) ZANDREL_THREAD_ATTRIBUTE(requires_capability(__VA_ARGS__))
#define ACQUIRE(...) ZANDREL_THREAD_ATTRIBUTE(acquire_capability(__VA_ARGS__))
#define RELEASE(...) ZANDREL_THREAD_ATTRIBUTE(release_capability(__VA_ARGS__))
#define EXCLUDES(...) ZANDREL_THREAD_ATTRIBUTE(locks_excluded(__VA_ARGS__))
#define ASSERT_CAPABILITY(x) ZANDREL_THREAD_ATTRIBUTE(assert_capability(x))

// A std::mutex the analysis knows. Lock it with MutexLock.
class CAPABILITY("mutex") Mutex {
public:
    void lock() ACQUIRE() { m_mutex.lock(); }
    void unlock() RELEASE() { m_mutex.unlock(); }
    // Tells the analysis that the caller holds this mutex where it cannot see it (a callback made from
    // inside a call under it). Checks nothing at run time.
    void assertHeld() const ASSERT_CAPABILITY(this) {}

private:
    friend class MutexLock;
    std::mutex m_mutex;
};

// Holds a Mutex for its scope, like std::unique_lock: unlock() and lock() again inside it, and wait() on a
// condition variable (which lets go of the mutex while it waits and holds it again when it returns).
class SCOPED_CAPABILITY MutexLock {
public:
    explicit MutexLock(Mutex& mutex) ACQUIRE(mutex) : m_lock(mutex.m_mutex) {}
    ~MutexLock() RELEASE() {}
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

    void lock() ACQUIRE() { m_lock.lock(); }
    void unlock() RELEASE() { m_lock.unlock(); }
    // One wait; the caller checks its condition again (under the lock, where the analysis sees it).
    template <typename Condition>
    void wait(Condition& condition) {
        condition.wait(m_lock);
    }

private:
    std::unique_lock<std::mutex> m_lock;
};
