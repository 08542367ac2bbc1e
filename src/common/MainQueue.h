#pragma once

#include <QMetaObject>
#include <QObject>

#include <utility>

// Queues `block` to run later on `context`'s thread (the main thread for every object of the program's
// state), always asynchronously, also when called on that thread. Blocks queued on one context run in the
// order queued. If `context` is destroyed first, the block never runs: this is how long-lived callbacks
// hold their owner weakly. For hand-offs from a worker thread use MainThreadMailbox, whose queue
// ThreadSanitizer can see.
template <typename Block>
void postToMain(QObject* context, Block&& block) {
    QMetaObject::invokeMethod(context, std::forward<Block>(block), Qt::QueuedConnection);
}
