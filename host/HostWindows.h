// Starting the host's windows, for the commands that show any (edit, design): one check and
// one message for a machine with no display to show them on.
#pragma once

// Starts the window application; UsageError when there is no display or it cannot be reached.
void StartHostWindows();
