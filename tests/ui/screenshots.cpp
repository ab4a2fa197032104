// Renders the properties sheet's pages, the track editor and the colour popup offscreen into
// PNG files, for a person to look at:  ui_screenshots OUTPUT_FOLDER
#include "PagelatheExtension.h"
#include "UiTest.h"
#include "extension/ModuleStartup.h"
#include "ui/Resource.h"

#include <QDir>
#include <QTabBar>

#include <cstdio>

namespace {
QString g_folder;

void Save(QWidget* widget, const char* name)
{
   const QString path = g_folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png");
   widget->grab().save(path);
   std::printf("%s\n", path.toLocal8Bit().constData());
}
} // namespace

int main(int argc, char** argv)
{
   if (argc != 2) {
      std::fprintf(stderr, "usage: ui_screenshots OUTPUT_FOLDER\n");
      return 2;
   }
   qputenv("QT_QPA_PLATFORM", "offscreen");
   g_folder = QString::fromLocal8Bit(argv[1]);
   QDir().mkpath(g_folder);
   int n = 1;
   char name[] = "ui_screenshots";
   char* args[] = {name, nullptr};
   if (!StartWindowApplication(n, args) || !PluraModuleAttach())
      return 1;
   {
      CPagelatheExtension object;
      uitest::WhenModal([](QWidget* sheet) {
         auto* tabs = sheet->findChild<QTabBar*>();
         QTest::mouseClick(uitest::Control(sheet, IDC_TRACK_LIST), Qt::LeftButton);
         Save(sheet, "tracks");
         uitest::WhenModal([](QWidget* editor) {
            Save(editor, "track-editor");
            QTest::keyClick(editor, Qt::Key_Escape);
         });
         QTest::mouseClick(uitest::Control(sheet, IDC_ADD), Qt::LeftButton);
         QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
         Save(sheet, "settings");
         QTest::mouseClick(uitest::Control(sheet, IDC_BACKGROUND_COLOR), Qt::LeftButton);
         QWidget* popup = uitest::OpenPopup();
         if (popup) {
            QTest::keyClick(popup, Qt::Key_Down);
            QTest::keyClick(popup, Qt::Key_Down);
            QTest::keyClick(popup, Qt::Key_Right);
            Save(popup, "color-popup");
            QTest::keyClick(popup, Qt::Key_Escape);
         }
         QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
         Save(sheet, "labels");
         QTest::keyClick(sheet, Qt::Key_Escape);
      });
      object.Properties(nullptr);
   }
   PluraModuleDetach();
   return 0;
}
