// The C runtime and Win32 text functions whose exact rules the module relies on.
//
// Stands in for _wcsicmp, _wtoi, lstrcpynW, _wsplitpath and MFC's AfxExtractSubString with the
// Windows rules spelled out; wcstol with base 16 is the C library's own and needs no
// stand-in.
#pragma once

#include "CString.h"

// Comparison ignoring case: both sides folded to lower case first; <0, 0 or >0. A null
// argument counts as empty.
int _wcsicmp(const wchar_t* a, const wchar_t* b);

// Leading blanks, an optional sign, then digits up to the first other character; no digits
// give 0, and a value past the int range gives INT_MAX or INT_MIN.
int _wtoi(const wchar_t* text);

// Copies at most size - 1 characters and always terminates when size >= 1; a size of 0 or a
// null argument copies nothing. Returns dst.
wchar_t* lstrcpynW(wchar_t* dst, const wchar_t* src, int size);

// The field at index (from 0) of the text split at sep; FALSE and an empty field past the end.
BOOL AfxExtractSubString(CString& field, const wchar_t* text, int index, wchar_t sep = L'\n');

// The Windows path split, taking "/" as a separator as well as "\\". Any output may be null.
// The extension is the last "." of the last component and what follows it.
void _wsplitpath(const wchar_t* path, CString* drive, CString* dir, CString* fname, CString* ext);
