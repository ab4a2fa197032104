// What `pagelathe design` does once windows can be shown: ask before making a new project,
// then run the main window until it closes. No Qt in this header, so the command stays plain.
#pragma once

#include <optional>
#include <string>

namespace design {

class DesignDocument;

// Asks whether to make a new project at path, which does not exist.
bool AskToCreate(const std::string& path);

// Shows the main window on document and runs it until it is closed; returns the exit status.
// With a screenshot path it writes the window (first player selected) as a PNG and closes it
// at once, saving nothing: for the manual and for scripts.
int RunDesignWindow(DesignDocument& document, const std::optional<std::string>& screenshot);

} // namespace design
