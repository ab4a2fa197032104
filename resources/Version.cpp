// The module file's version information, which the host reads from the file without loading it.
#include "platform/afx/FileVersion.h"

PLURA_DECLARE_FILE_VERSION(PLURA_MODULE_VERSION);
