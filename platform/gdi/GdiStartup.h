// Starting the drawing layer in a process that has no window system of its own.
//
// Not in GDI, where the system is always there: fonts and text need Qt's application object.
// A command-line host creates one CGdiStartup for as long as it draws; with offscreen set and
// no platform chosen in the environment (QT_QPA_PLATFORM), it needs no display. When the
// process already has an application object (the window layer's), this does nothing.
#pragma once

class CGdiStartup {
public:
   explicit CGdiStartup(bool offscreen = true);
   ~CGdiStartup();
   CGdiStartup(const CGdiStartup&) = delete;
   CGdiStartup& operator=(const CGdiStartup&) = delete;

private:
   struct State;
   State* m_state = nullptr;
};
