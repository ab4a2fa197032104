// The module's toolbar button as the host shows it: the bitmap from GetToolbarBitmap (whose
// handle the host owns and frees) and the caption from GetToolbarText.
#pragma once

#include <QIcon>
#include <QString>

class ExtensionModule;

namespace design {

// The module's toolbar bitmap as an icon; its handle is deleted before this returns.
QIcon ToolbarIcon(const ExtensionModule& module);
QString ToolbarText(const ExtensionModule& module);

} // namespace design
