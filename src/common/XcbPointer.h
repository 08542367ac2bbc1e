#pragma once

#include <cstdlib>
#include <memory>

// Owns a reply, an error or an event that xcb allocated for the caller: xcb hands them over to be freed
// with free(). Used by the X11 backend and the Qt backend's task-bar requests.
struct XcbFree {
    void operator()(void* allocated) const { std::free(allocated); }
};
template <typename Allocated>
using XcbPointer = std::unique_ptr<Allocated, XcbFree>;
