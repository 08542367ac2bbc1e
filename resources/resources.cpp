// The icons are compiled into this library by qt_add_resources; this file gives it a translation unit.
