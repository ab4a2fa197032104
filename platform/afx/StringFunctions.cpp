/*
 * Compares, parses, copies and splits wide text without shared state; results go to the return
 * value or the caller's outputs.
 */
#include "StringFunctions.h"

#include <climits>
#include <cwctype>

int _wcsicmp(const wchar_t* a, const wchar_t* b)
{
   if (!a)
      a = L"";
   if (!b)
      b = L"";
   for (;; ++a, ++b) {
      const auto ca = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(*a)));
      const auto cb = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(*b)));
      if (ca != cb)
         return ca < cb ? -1 : 1;
      if (ca == 0)
         return 0;
   }
}

int _wtoi(const wchar_t* text)
{
   if (!text)
      return 0;
   while (std::iswspace(static_cast<wint_t>(*text)))
      ++text;
   bool negative = false;
   if (*text == L'+' || *text == L'-')
      negative = *text++ == L'-';
   long long value = 0;
   for (; *text >= L'0' && *text <= L'9'; ++text) {
      value = value * 10 + (*text - L'0');
      // Clamping at INT_MAX + 1 keeps long digit runs from overflowing value, yet leaves
      // -2147483648 reachable once the sign is applied.
      if (value > static_cast<long long>(INT_MAX) + 1)
         value = static_cast<long long>(INT_MAX) + 1;
   }
   if (negative)
      value = -value;
   if (value > INT_MAX)
      return INT_MAX;
   if (value < INT_MIN)
      return INT_MIN;
   return static_cast<int>(value);
}

wchar_t* lstrcpynW(wchar_t* dst, const wchar_t* src, int size)
{
   if (!dst || size <= 0)
      return dst;
   int i = 0;
   if (src)
      for (; i < size - 1 && src[i]; ++i)
         dst[i] = src[i];
   // i is at most size - 1 here, so the terminator fits; a null src gives an empty text.
   dst[i] = L'\0';
   return dst;
}

BOOL AfxExtractSubString(CString& field, const wchar_t* text, int index, wchar_t sep)
{
   field.Empty();
   if (!text || index < 0)
      return FALSE;
   const wchar_t* p = text;
   // Each step skips one separator. For "a,,b" split at a comma, index 1 gives an empty field and
   // TRUE, while index 3 runs out of text and gives FALSE.
   while (index > 0) {
      while (*p && *p != sep)
         ++p;
      if (!*p)
         return FALSE;
      ++p;
      --index;
   }
   const wchar_t* end = p;
   while (*end && *end != sep)
      ++end;
   field = CString(p, static_cast<int>(end - p));
   return TRUE;
}

void _wsplitpath(const wchar_t* path, CString* drive, CString* dir, CString* fname, CString* ext)
{
   const CString whole(path);
   int start = 0;
   if (whole.GetLength() >= 2 && whole[1] == L':') {
      if (drive)
         *drive = whole.Left(2);
      start = 2;
   } else if (drive) {
      drive->Empty();
   }
   int lastSep = -1;
   for (int i = start; i < whole.GetLength(); ++i)
      if (whole[i] == L'\\' || whole[i] == L'/')
         lastSep = i;
   // For "C:\music\a.mp3", start is 2 and lastSep 8, so the directory is "\music\" and the name
   // "a.mp3", split at its dot into "a" and ".mp3".
   const int nameStart = lastSep >= 0 ? lastSep + 1 : start;
   if (dir)
      *dir = whole.Mid(start, nameStart - start);
   const CString name = whole.Mid(nameStart);
   const int dot = name.ReverseFind(L'.');
   if (fname)
      *fname = dot >= 0 ? name.Left(dot) : name;
   if (ext)
      *ext = dot >= 0 ? name.Mid(dot) : CString();
}
