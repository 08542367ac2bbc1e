#pragma once

// Every mutex of the program, in the order they nest: holding one, a thread takes only locks listed after
// it (named after the arrow), never one before it. One line each: the mutex: what it guards → what may be
// taken while holding it.
//
// TerminationSignals::m_releaseMutex: the signal release → HeldOutput::m_mutex
// GameControllerManager::m_holdGate: a hold's start against its end → PressDispatchTable, m_holdsMutex
// KeyboardSimulator::m_holdsMutex: the active holds → HeldOutput::m_mutex
// KeyboardSimulator::m_mutex: the tap queue, the tap in progress → EventLog::m_writing (the accepted line)
// HeldOutput::m_mutex: what is down, whose, on which backend; held through posts → HeldRecorder, backends
// HeldOutput::m_backendMutex: the backend of the moment, the modifier watch → MainThreadMailbox::m_mutex
// XTestOutput::m_mutex: the X connection, the wheel remainders → MainThreadMailbox (display lost)
// UinputOutput::m_mutex: the device's event stream, the wheel remainders; a leaf (XTest moves outside it)
// PressDispatchTable::m_mutex: the actions snapshot, the presses claimed; a leaf
// EventLog::m_writing: one entry stamped and printed at a time; a leaf
// HeldRecorder::m_mutex: the state still to be written; a leaf
// MainThreadMailbox::m_mutex: the blocks waiting for the main thread; a leaf
// JoystickMouseController::m_gamepadMutex: the profile the stick reads; a leaf
// PeriodicThread::m_mutex: its stop request; a leaf
// SdlThread::m_mutex: the commands for the SDL thread, its start; a leaf
//
// Clang's -Wthread-safety checks the locks that are a Mutex (common/Mutex.h): their GUARDED_BY members and
// the REQUIRES and EXCLUDES of their functions. The order itself is this list's (ACQUIRED_AFTER notes it
// where two locks of one object nest; only Clang's -Wthread-safety-beta would check that).
