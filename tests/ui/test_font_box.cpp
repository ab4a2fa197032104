// The font name box: TrueType families that are not symbol fonts, sorted, each once.
#include "UiTest.h"
#include "ui/FontNameCombo.h"

#include "platform/wnd/Fonts.h"

#include <QComboBox>

using namespace uitest;

namespace {

// Fills a CFontNameCombo the way a dialog would, by subclassing it onto a real combo control, and
// reads the items back from the Qt widget behind it. The items are read straight after
// SubclassWindow, so a test that wants its own font list must install it before calling Fill.
// TearDown destroys the box before its parent and drops the substituted list, which would
// otherwise leak into the next test.
class FontBoxTest : public testing::Test {
protected:
   static void SetUpTestSuite() { StartApplication(); }
   void TearDown() override
   {
      box.DestroyWindow();
      parent.DestroyWindow();
      SetInstalledFontsForTesting(nullptr, 0);
   }
   QStringList Fill()
   {
      EXPECT_TRUE(parent.CreateEx(0, L"Host", L"", WS_POPUP, 0, 0, 200, 60, nullptr, 0));
      HWND combo = wnd::CreateControl(wnd::WidgetOf(parent.m_hWnd), wnd::Kind::Combo, "", 5,
                                      WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT, QRect(0, 0, 150, 100));
      EXPECT_TRUE(box.SubclassWindow(combo));
      QStringList items;
      auto* widget = qobject_cast<QComboBox*>(wnd::WidgetOf(combo));
      for (int i = 0; i < widget->count(); ++i)
         items << widget->itemText(i);
      return items;
   }
   CWnd parent;
   CFontNameCombo box;
};

TEST_F(FontBoxTest, ListsSortedTrueTypeFacesWithoutSymbolOrBitmapFonts)
{
   const InstalledFont fonts[] = {
       {L"Zeta Sans", TRUETYPE_FONTTYPE, ANSI_CHARSET},
       {L"Pictures", TRUETYPE_FONTTYPE, SYMBOL_CHARSET},
       {L"alpha", TRUETYPE_FONTTYPE, ANSI_CHARSET},
       {L"Terminal", RASTER_FONTTYPE, ANSI_CHARSET},
       {L"Printer", DEVICE_FONTTYPE, ANSI_CHARSET},
       {L"Printer TT", TRUETYPE_FONTTYPE | DEVICE_FONTTYPE, ANSI_CHARSET},
       {L"Beta", TRUETYPE_FONTTYPE, ANSI_CHARSET},
   };
   SetInstalledFontsForTesting(fonts, int(std::size(fonts)));
   // "Printer TT" is left out although it has the TrueType flag, because it has the device flag
   // too. A case-sensitive sort would put "Beta" ahead of "alpha".
   EXPECT_EQ(Fill(), (QStringList{"alpha", "Beta", "Zeta Sans"}));
   // Each item carries the font's description, freed when the window goes.
   auto* data = reinterpret_cast<const LOGFONTW*>(box.GetItemData(1));
   ASSERT_NE(data, nullptr);
   EXPECT_STREQ(data->lfFaceName, L"Beta");
}

TEST_F(FontBoxTest, InstalledFontsAreSortedAndUnique)
{
   const QStringList items = Fill();
   ASSERT_FALSE(items.isEmpty());
   EXPECT_TRUE(items.contains("Liberation Sans"));
   // This check lets equal neighbours pass, so the set comparison below is what catches a repeated
   // name.
   for (int i = 1; i < items.size(); ++i)
      EXPECT_LE(QString::compare(items[i - 1], items[i], Qt::CaseInsensitive), 0) << items[i].toStdString();
   EXPECT_EQ(QSet<QString>(items.begin(), items.end()).size(), items.size());
}

TEST_F(FontBoxTest, SelectionByTextMatchesTheBeginningIgnoringCase)
{
   const InstalledFont fonts[] = {
       {L"Arial", TRUETYPE_FONTTYPE, 0}, {L"Arial Black", TRUETYPE_FONTTYPE, 0}, {L"Verdana", TRUETYPE_FONTTYPE, 0}};
   SetInstalledFontsForTesting(fonts, 3);
   Fill();
   // The sorted items are Arial 0, Arial Black 1 and Verdana 2. "arial" fits the first two, and
   // the search from -1 settles on the earlier one.
   EXPECT_EQ(box.SelectString(-1, L"verd"), 2);
   EXPECT_EQ(box.SelectString(-1, L"arial"), 0);
   EXPECT_EQ(box.SelectString(-1, L"Courier"), int(CB_ERR));
   EXPECT_EQ(box.GetCurSel(), 0); // unchanged by a failed search
}

} // namespace
