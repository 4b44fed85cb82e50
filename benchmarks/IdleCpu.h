#pragma once

/** Shares of one core, the whole process's and the message thread's alone, and how often per second the message
    thread woke to handle something: a count, steadier than CPU time on a busy machine. */
struct CpuShares
{
    double process = 0.0, messageThread = 0.0, wakeUpsPerSecond = 0.0;
};

/** The CPU used while the message thread idles for a while. It sleeps until the next message, as a host's loop
    does, rather than waking every millisecond to look, which would cost more than what is measured. */
CpuShares idleCpuShares (int milliseconds);

/** A bare virtual display has no window manager, so some of JUCE's window requests come back as X errors, which
    Xlib's default handler answers by ending the run. Opens the display, whose opening installs JUCE's own handler,
    then puts a quiet one in its place. */
void quietenXErrors();
