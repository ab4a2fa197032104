// Painting windows through GDI: the paint bracket, client contexts, frame controls and the
// message font.
#include "Window_p.h"

#include "platform/gdi/PainterDC_p.h"

#include <QPainter>

#include <cwchar>
#include <unordered_map>

namespace wnd {

namespace {
// The context of the WM_PAINT being handled, per window.
std::unordered_map<HWND, HDC>& PaintContexts()
{
   static std::unordered_map<HWND, HDC> contexts;
   return contexts;
}
} // namespace

HDC PainterDC(QPainter& painter)
{
   return CreatePainterDC(&painter, GetScreenLogPixelsX());
}

void PaintGeneric(QWidget* widget, QPainter& painter)
{
   Window* w = RecordOf(widget);
   if (!w || w->widget != widget)
      return;
   HWND handle = HandleOf(w);
   HDC dc = PainterDC(painter);
   if (!dc)
      return;
   PaintContexts()[handle] = dc;
   SendMessageW(handle, WM_PAINT, 0, 0);
   PaintContexts().erase(handle);
   ReleasePainterDC(dc);
}

} // namespace wnd

using namespace wnd;

int GetScreenLogPixelsX()
{
   HDC screen = CreateCompatibleDC(nullptr);
   const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
   DeleteDC(screen);
   return dpi > 0 ? dpi : 96;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint)
{
   auto it = PaintContexts().find(window);
   HDC dc = it != PaintContexts().end() ? it->second : nullptr;
   if (paint) {
      paint->hdc = dc;
      paint->fErase = TRUE;
      ::GetClientRect(window, &paint->rcPaint);
   }
   return dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT*)
{
   return TRUE;
}

HDC GetDC(HWND window)
{
   // Widgets paint only inside their paint event, so a window's context here serves measuring;
   // what is drawn through it is not shown. A window changes on screen by being invalidated and
   // painted (Invalidate, UpdateWindow), as on Windows, where releasing a context repaints nothing.
   return CreateCompatibleDC(nullptr);
}

int ReleaseDC(HWND, HDC dc)
{
   DeleteDC(dc);
   return 1;
}

CPaintDC::CPaintDC(CWnd* window) : m_window(window ? window->m_hWnd : nullptr)
{
   m_hDC = m_hAttribDC = BeginPaint(m_window, &m_ps);
}

CPaintDC::~CPaintDC()
{
   EndPaint(m_window, &m_ps);
   // The context belongs to the paint event, which releases it.
   m_hDC = m_hAttribDC = nullptr;
}

CClientDC::CClientDC(CWnd* window) : m_window(window ? window->m_hWnd : nullptr)
{
   m_hDC = m_hAttribDC = GetDC(m_window);
}

CClientDC::~CClientDC()
{
   HDC dc = m_hDC;
   m_hDC = m_hAttribDC = nullptr;
   ReleaseDC(m_window, dc);
}

BOOL DrawFrameControl(HDC dc, RECT* rect, UINT type, UINT state)
{
   if (!dc || !rect || type != DFC_SCROLL)
      return FALSE;
   CDC* cdc = CDC::FromHandle(dc);
   RECT r = *rect;
   cdc->FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
   // The classic raised (or pressed) edge: light and dark lines outside, softer ones inside.
   if (state & DFCS_PUSHED) {
      cdc->Draw3dRect(&r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
   } else {
      cdc->Draw3dRect(&r, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
      InflateRect(&r, -1, -1);
      cdc->Draw3dRect(&r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
   }
   const int w = RectWidth(*rect), h = RectHeight(*rect);
   const int size = std::max(2, std::min(w, h) / 4);
   int cx = rect->left + w / 2, cy = rect->top + h / 2 - size / 2;
   if (state & DFCS_PUSHED) {
      ++cx;
      ++cy;
   }
   const POINT triangle[3] = {{cx - size, cy}, {cx + size, cy}, {cx, cy + size}};
   const COLORREF ink = (state & DFCS_INACTIVE) ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_BTNTEXT);
   CPen pen(PS_SOLID, 1, ink);
   CBrush brush(ink);
   CPen* oldPen = cdc->SelectObject(&pen);
   CBrush* oldBrush = cdc->SelectObject(&brush);
   cdc->Polygon(triangle, 3);
   cdc->SelectObject(oldBrush);
   cdc->SelectObject(oldPen);
   return TRUE;
}

BOOL SystemParametersInfoW(UINT action, UINT, void* out, UINT)
{
   if (action != SPI_GETNONCLIENTMETRICS || !out)
      return FALSE;
   auto* metrics = static_cast<NONCLIENTMETRICSW*>(out);
   // Callers pass their own structure size; only the message font is filled.
   LOGFONTW& f = metrics->lfMessageFont;
   f = LOGFONTW{};
   f.lfHeight = -MulDiv(9, GetScreenLogPixelsX(), 72);
   f.lfWeight = FW_NORMAL;
   f.lfCharSet = DEFAULT_CHARSET;
   std::wcsncpy(f.lfFaceName, L"Liberation Sans", LF_FACESIZE - 1);
   return TRUE;
}
