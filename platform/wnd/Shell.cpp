// The shell's "open" and the module file name.
#include "Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include <dlfcn.h>

#include <cwchar>

namespace {
ShellOpenObserver g_observer = nullptr;
}

void SetShellOpenObserver(ShellOpenObserver observer)
{
   g_observer = observer;
}

HINSTANCE ShellExecuteW(HWND, const wchar_t* verb, const wchar_t* file, const wchar_t*, const wchar_t*, int)
{
   // Win32 reports success as a value above 32 and failure as a small error number.
   const auto result = [](std::uintptr_t v) { return reinterpret_cast<HINSTANCE>(v); };
   if (!file || !verb || std::wcscmp(verb, L"open") != 0)
      return result(31); // SE_ERR_NOASSOC
   if (g_observer) {
      g_observer(verb, file);
      return result(42);
   }
   const QString path = QString::fromWCharArray(file);
   const QUrl url = path.contains(QStringLiteral("://")) ? QUrl(path) : QUrl::fromLocalFile(path);
   return result(QDesktopServices::openUrl(url) ? 42 : 2); // 2: SE_ERR_FNF
}

DWORD GetModuleFileNameW(HINSTANCE module, wchar_t* buffer, DWORD size)
{
   if (!buffer || size == 0)
      return 0;
   Dl_info info{};
   if (!module || !dladdr(reinterpret_cast<const void*>(module), &info) || !info.dli_fname) {
      buffer[0] = L'\0';
      return 0;
   }
   const QString path = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
   const std::wstring w = path.toStdWString();
   // As in Win32: truncated to the buffer, always terminated, and the copied length returned.
   const std::size_t n = std::min<std::size_t>(w.size(), size - 1);
   std::wmemcpy(buffer, w.data(), n);
   buffer[n] = L'\0';
   return DWORD(n);
}
