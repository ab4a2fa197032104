// CStringArray and CMapStringToString: MFC's string list and string map.
//
// Stands in for the two MFC collections the module keeps its settings in. The array is a
// vector with MFC's names. The map iterates in insertion order (MFC's own order is its
// hash-bucket order, which callers must not rely on), keeps keys unique and compares them
// exactly. Left out: CObject serialisation (the archive stand-in writes both), the
// hash-table tuning calls other than the block size accepted by the constructor.
#pragma once

#include "CString.h"

#include <unordered_map>
#include <vector>

class CStringArray {
public:
   int GetSize() const { return static_cast<int>(m_items.size()); }
   int GetCount() const { return GetSize(); }
   int GetUpperBound() const { return GetSize() - 1; }
   bool IsEmpty() const { return m_items.empty(); }
   void SetSize(int size) { m_items.resize(size > 0 ? static_cast<std::size_t>(size) : 0); }

   const CString& GetAt(int index) const { return m_items.at(static_cast<std::size_t>(index)); }
   CString& ElementAt(int index) { return m_items.at(static_cast<std::size_t>(index)); }
   void SetAt(int index, const CString& text) { ElementAt(index) = text; }
   const CString& operator[](int index) const { return GetAt(index); }
   CString& operator[](int index) { return ElementAt(index); }

   int Add(const CString& text)
   {
      m_items.push_back(text);
      return GetUpperBound();
   }
   void InsertAt(int index, const CString& text, int count = 1);
   void RemoveAt(int index, int count = 1);
   void RemoveAll() { m_items.clear(); }
   void Copy(const CStringArray& other) { m_items = other.m_items; }
   int Append(const CStringArray& other);
   void Reserve(int count) { m_items.reserve(count > 0 ? static_cast<std::size_t>(count) : 0); }

   auto begin() const { return m_items.begin(); }
   auto end() const { return m_items.end(); }

private:
   std::vector<CString> m_items;
};

// An opaque iteration position; null ends the walk.
struct __POSITION;
using POSITION = __POSITION*;

class CMapStringToString {
public:
   explicit CMapStringToString(int blockSize = 10) { (void)blockSize; }
   CMapStringToString(const CMapStringToString&) = default;
   CMapStringToString& operator=(const CMapStringToString&) = default;

   int GetCount() const { return static_cast<int>(m_entries.size()); }
   int GetSize() const { return GetCount(); }
   bool IsEmpty() const { return m_entries.empty(); }

   BOOL Lookup(const wchar_t* key, CString& value) const;
   // The value stored under key, inserting an empty one when absent.
   CString& operator[](const wchar_t* key);
   void SetAt(const wchar_t* key, const wchar_t* value) { (*this)[key] = value; }
   BOOL RemoveKey(const wchar_t* key);
   void RemoveAll();

   POSITION GetStartPosition() const;
   void GetNextAssoc(POSITION& position, CString& key, CString& value) const;

private:
   struct Entry {
      CString key;
      CString value;
   };
   std::vector<Entry> m_entries;
   std::unordered_map<CString, std::size_t> m_index;
};
