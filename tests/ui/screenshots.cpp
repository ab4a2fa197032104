// Renders the properties sheet's pages, the track editor and the colour popup offscreen into
// PNG files, for a person to look at:  ui_screenshots OUTPUT_FOLDER
// Each window shot is also checked for push buttons that touch or overlap; any such pair is
// listed and the program fails, so the check runs as a test too.
#include "PagelatheExtension.h"
#include "UiTest.h"
#include "extension/ModuleStartup.h"
#include "ui/Resource.h"

#include <QDir>
#include <QPushButton>
#include <QTabBar>

#include <cstdio>
#include <vector>

namespace {
QString g_folder;
int g_faults = 0;

// Two visible push buttons whose rectangles meet or overlap: the eye reads them as one.
void CheckButtonSpacing(QWidget* window, const char* name)
{
   std::vector<std::pair<QString, QRect>> buttons;
   for (QPushButton* b : window->findChildren<QPushButton*>())
      if (b->isVisibleTo(window))
         buttons.emplace_back(b->text(), QRect(b->mapTo(window, QPoint(0, 0)), b->size()));
   for (std::size_t i = 0; i < buttons.size(); ++i)
      for (std::size_t k = i + 1; k < buttons.size(); ++k)
         if (buttons[i].second.adjusted(-1, -1, 1, 1).intersects(buttons[k].second)) {
            const QRect& a = buttons[i].second;
            const QRect& b = buttons[k].second;
            std::fprintf(stderr, "%s: buttons \"%s\" (%d,%d %dx%d) and \"%s\" (%d,%d %dx%d) touch\n", name,
                         buttons[i].first.toUtf8().constData(), a.x(), a.y(), a.width(), a.height(),
                         buttons[k].first.toUtf8().constData(), b.x(), b.y(), b.width(), b.height());
            ++g_faults;
         }
}

void Save(QWidget* widget, const char* name)
{
   const QString path = g_folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png");
   widget->grab().save(path);
   std::printf("%s\n", path.toLocal8Bit().constData());
   CheckButtonSpacing(widget, name);
}
} // namespace

int main(int argc, char** argv)
{
   if (argc != 2) {
      std::fprintf(stderr, "usage: ui_screenshots OUTPUT_FOLDER\n");
      return 2;
   }
   // Renders without a display unless a platform is asked for.
   if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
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
   return g_faults == 0 ? 0 : 1;
}
