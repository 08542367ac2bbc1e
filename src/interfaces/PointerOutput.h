#pragma once

// The pointer and the wheel: what the stick moves. A backend of its own beside uinput on an X11 session
// (XTest, whose absolute moves arrive as exact pixels). Every operation may be called from any thread.
class PointerOutput {
public:
    virtual ~PointerOutput() = default;

    // Moves the pointer by whole pixels (x right, y down). False when the pointer's location cannot be
    // read: the caller then ends its tick.
    virtual bool movePointerBy(int dx, int dy) = 0;
    // Pixel scroll: vertical > 0 scrolls up, horizontal > 0 scrolls right. The backend turns pixels into
    // wheel notches and keeps the part of a notch for the next call (dropped when the direction reverses).
    virtual void scrollByPixels(int vertical, int horizontal) = 0;
    // The scroll has ended (the stick is back inside its dead zone): the part of a notch kept is dropped,
    // so the next scroll starts from nothing.
    virtual void endScroll() = 0;
};
