/*
 * Asks about a missing project, and runs the main window or writes a picture of it.
 */
#include "host/design/DesignSession.h"

#include "host/design/DesignDocument.h"
#include "host/design/DesignWindow.h"
#include "host/design/PageCanvas.h"

#include <QApplication>
#include <QMessageBox>

#include <stdexcept>

namespace design {

bool AskToCreate(const std::string& path)
{
   // Closing the box or pressing Escape does not give Yes, so nothing is made then.
   return QMessageBox::question(
              nullptr, QStringLiteral("Pagelathe"),
              QStringLiteral("%1 does not exist. Make a new project there?").arg(QString::fromStdString(path))) ==
          QMessageBox::Yes;
}

int RunDesignWindow(DesignDocument& document, const std::optional<std::string>& screenshot)
{
   DesignWindow window(document);
   window.show();
   if (screenshot) {
      if (!document.Page().players.empty())
         window.Canvas().Select(document.Page().players.front()->id);
      // The event loop is not running yet; this handles the pending show and layout events before
      // the grab.
      QApplication::processEvents();
      if (!window.grab().save(QString::fromStdString(*screenshot), "PNG"))
         throw std::runtime_error("cannot write \"" + *screenshot + "\"");
      return 0;
   }
   return QApplication::exec();
}

} // namespace design
