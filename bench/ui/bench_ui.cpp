// How long the properties sheet takes to open and close, and how filling the font name box
// grows with the number of fonts. Runs offscreen.
#include "PagelatheExtension.h"
#include "bench/support/BenchMain.h"
#include "platform/wnd/Application.h"
#include "platform/wnd/Fonts.h"
#include "platform/wnd/Window_p.h"
#include "ui/FontNameCombo.h"
#include "ui/Resource.h"

#include <QApplication>
#include <QTabBar>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Once the sheet's loop runs: optionally show the Settings page (and paint the sheet), then
// press Cancel.
void OpenAndClose(CPagelatheExtension& object, bool showSettings, bool paint = false)
{
   QTimer::singleShot(0, [showSettings, paint] {
      QWidget* sheet = QApplication::activeModalWidget();
      wnd::Window* w = sheet ? wnd::RecordOf(sheet) : nullptr;
      if (!w)
         return;
      if (showSettings)
         sheet->findChild<QTabBar*>()->setCurrentIndex(1);
      if (paint)
         benchmark::DoNotOptimize(sheet->grab());
      SendMessageW(wnd::HandleOf(w), WM_COMMAND, MAKEWPARAM(WORD(IDCANCEL), 0), 0);
   });
   object.Properties(nullptr);
}

void BM_OpenCloseSheet(benchmark::State& state)
{
   CPagelatheExtension object;
   for (auto _ : state)
      OpenAndClose(object, false);
}
BENCHMARK(BM_OpenCloseSheet)->Unit(benchmark::kMillisecond)->Apply(ReportAggregatesOf<9>);

void BM_OpenSettingsPageAndClose(benchmark::State& state)
{
   CPagelatheExtension object;
   for (auto _ : state)
      OpenAndClose(object, true);
}
BENCHMARK(BM_OpenSettingsPageAndClose)->Unit(benchmark::kMillisecond)->Apply(ReportAggregatesOf<9>);

void BM_OpenSettingsPagePaintAndClose(benchmark::State& state)
{
   CPagelatheExtension object;
   for (auto _ : state)
      OpenAndClose(object, true, true);
}
BENCHMARK(BM_OpenSettingsPagePaintAndClose)->Unit(benchmark::kMillisecond)->Apply(ReportAggregatesOf<9>);

// Filling the box from n made-up TrueType faces, enumerated in reverse order (the worst case
// for the sorted insertion is no better than this).
void BM_FillFontBox(benchmark::State& state)
{
   const int n = int(state.range(0));
   std::vector<std::wstring> names;
   for (int i = n; i > 0; --i)
      names.push_back(L"Face " + std::to_wstring(100000 + i));
   std::vector<InstalledFont> fonts;
   for (const auto& name : names)
      fonts.push_back({name.c_str(), TRUETYPE_FONTTYPE, ANSI_CHARSET});
   SetInstalledFontsForTesting(fonts.data(), int(fonts.size()));
   CWnd parent;
   parent.CreateEx(0, L"Host", L"", WS_POPUP, 0, 0, 100, 100, nullptr, 0);
   for (auto _ : state) {
      CFontNameCombo box;
      HWND combo = wnd::CreateControl(wnd::WidgetOf(parent.m_hWnd), wnd::Kind::Combo, QString(), 1,
                                      WS_CHILD | CBS_DROPDOWNLIST | CBS_SORT, QRect(0, 0, 100, 100));
      box.SubclassWindow(combo);
      benchmark::DoNotOptimize(box.GetCount());
      box.DestroyWindow();
   }
   state.SetComplexityN(n);
   SetInstalledFontsForTesting(nullptr, 0);
}
BENCHMARK(BM_FillFontBox)->RangeMultiplier(4)->Range(64, 16384)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

int main(int argc, char** argv)
{
   qputenv("QT_QPA_PLATFORM", "offscreen");
   int n = 1;
   char name[] = "bench_ui";
   char* args[] = {name, nullptr};
   if (!StartWindowApplication(n, args))
      return 1;
   return RunModuleBenchmarks(argc, argv);
}
