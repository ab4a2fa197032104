#include "host/design/ToolbarIcon.h"

#include "host/ModuleLoader.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/PainterDC_p.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace design {

QIcon ToolbarIcon(const ExtensionModule& module)
{
   CBitmap bitmap; // owns the handle from here on, and deletes it
   bitmap.Attach(module.ToolbarBitmap());
   BITMAP info{};
   if (!bitmap.GetSafeHandle() || !bitmap.GetBitmap(&info) || info.bmWidth < 1 || info.bmHeight < 1)
      return QIcon();
   // Copied with BitBlt onto the icon's image, as a host adds a button bitmap to its toolbar.
   QImage image(info.bmWidth, info.bmHeight, QImage::Format_RGB32);
   image.fill(Qt::white);
   {
      CDC source;
      source.CreateCompatibleDC(nullptr);
      CBitmap* old = source.SelectObject(&bitmap);
      QPainter painter(&image);
      CPainterDC target(&painter);
      target.BitBlt(0, 0, info.bmWidth, info.bmHeight, &source, 0, 0, SRCCOPY);
      source.SelectObject(old);
   }
   return QIcon(QPixmap::fromImage(image));
}

QString ToolbarText(const ExtensionModule& module)
{
   wchar_t text[256] = {};
   module.ToolbarText(text, sizeof text / sizeof text[0]);
   return QString::fromWCharArray(text);
}

} // namespace design
