/*
 * Implements the string array's editing calls and a string map held in two parts: a vector of
 * entries in insertion order, and a hash index from key to vector position. Lookups go through the
 * index, walks through the vector. A change to the position of an entry must be matched in the
 * index, or a key would lead to the wrong entry.
 */
#include "Collections.h"

#include <stdexcept>

void CStringArray::InsertAt(int index, const CString& text, int count)
{
   if (index < 0)
      throw std::out_of_range("CStringArray::InsertAt");
   // Pads with empty strings: inserting at 5 into a list of 2 first fills slots 2 to 4.
   if (index > GetSize())
      SetSize(index);
   if (count > 0)
      m_items.insert(m_items.begin() + index, static_cast<std::size_t>(count), text);
}

void CStringArray::RemoveAt(int index, int count)
{
   if (index < 0 || count < 0 || index + count > GetSize())
      throw std::out_of_range("CStringArray::RemoveAt");
   m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
}

int CStringArray::Append(const CStringArray& other)
{
   const int first = GetSize();
   m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
   return first;
}

BOOL CMapStringToString::Lookup(const wchar_t* key, CString& value) const
{
   const auto it = m_index.find(CString(key));
   if (it == m_index.end())
      return FALSE;
   value = m_entries[it->second].value;
   return TRUE;
}

// The reference points into the vector, so a later insertion or removal can leave it dangling.
CString& CMapStringToString::operator[](const wchar_t* key)
{
   CString k(key);
   const auto it = m_index.find(k);
   if (it != m_index.end())
      return m_entries[it->second].value;
   m_index.emplace(k, m_entries.size());
   m_entries.push_back(Entry{std::move(k), CString()});
   return m_entries.back().value;
}

BOOL CMapStringToString::RemoveKey(const wchar_t* key)
{
   const auto it = m_index.find(CString(key));
   if (it == m_index.end())
      return FALSE;
   const std::size_t removed = it->second;
   m_index.erase(it);
   m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(removed));
   // Entries behind the gap have moved down one: removing position 1 of three turns index 2 into
   // 1.
   for (auto& [k, i] : m_index)
      if (i > removed)
         --i;
   return TRUE;
}

void CMapStringToString::RemoveAll()
{
   m_entries.clear();
   m_index.clear();
}

// A position is the index of the next entry plus one, so that null means the end.
POSITION CMapStringToString::GetStartPosition() const
{
   return m_entries.empty() ? nullptr : reinterpret_cast<POSITION>(std::uintptr_t{1});
}

void CMapStringToString::GetNextAssoc(POSITION& position, CString& key, CString& value) const
{
   // A null position wraps to the largest index, which at() rejects by throwing.
   const auto index = reinterpret_cast<std::uintptr_t>(position) - 1;
   const Entry& entry = m_entries.at(index);
   key = entry.key;
   value = entry.value;
   position = index + 1 < m_entries.size() ? reinterpret_cast<POSITION>(index + 2) : nullptr;
}
