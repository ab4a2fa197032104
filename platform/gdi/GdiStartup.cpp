// The application object behind CGdiStartup.
#include "GdiStartup.h"

#include <QGuiApplication>

// Bundles QGuiApplication with the argc and argv it keeps referring to, declared first so that
// they outlive it.
struct CGdiStartup::State {
   int argc = 1;
   char name[10] = "pagelathe";
   char* argv[2] = {name, nullptr};
   QGuiApplication app{argc, argv};
};

CGdiStartup::CGdiStartup(bool offscreen)
{
   if (QCoreApplication::instance())
      return;
   // Set before State is built, because QGuiApplication picks its platform while constructing.
   if (offscreen && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
      qputenv("QT_QPA_PLATFORM", "offscreen");
   m_state = new State;
}

CGdiStartup::~CGdiStartup()
{
   delete m_state;
}
