// The archive's encodings, byte for byte, and its behaviour on short or hostile input.
#include "platform/afx/Archive.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <unistd.h>

// The largest single allocation since the last reset: a claimed length must never become one.
static std::atomic<std::size_t> g_largestAllocation{0};

// Replaces the allocator of the whole test program, so allocations made inside the archive and the
// containers are measured too. The size is recorded before malloc is tried, so a huge request
// counts even if it fails.
void* operator new(std::size_t size)
{
   std::size_t seen = g_largestAllocation.load();
   // A failed exchange reloads seen, so the size is compared again with the newer maximum. With
   // size 100 and seen 40, if another thread stores 200 first, seen becomes 200 and the loop ends
   // without lowering it.
   while (size > seen && !g_largestAllocation.compare_exchange_weak(seen, size)) {
   }
   // malloc(0) may return null, which here would be taken for exhausted memory, so a request for
   // zero bytes asks for one.
   if (void* p = std::malloc(size ? size : 1))
      return p;
   throw std::bad_alloc();
}
// GCC pairs the free below with its own idea of operator new, not the one above, once both are
// inlined into a caller, and warns of a mismatch that is not there.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
// The memory came from malloc, so both forms of delete have to hand it to free.
void operator delete(void* p) noexcept
{
   std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
   std::free(p);
}

namespace {

using Bytes = std::vector<BYTE>;

// Returns the bytes that write puts into a storing archive. Close comes before TakeData because
// the archive buffers its output, and bytes still in the buffer would be absent from the result.
template <typename Fn> Bytes Store(Fn&& write)
{
   CMemFile file;
   CArchive ar(&file, CArchive::store);
   write(ar);
   ar.Close();
   return file.TakeData();
}

// Runs read over an archive on the bytes; returns the cause of the archive exception, or none.
template <typename Fn> CArchiveException::Cause Load(const Bytes& bytes, Fn&& read)
{
   // Only archive exceptions become a return value; others leave the function and fail the test.
   // Whatever read stored in its captured variables before the throw stays there for the caller to
   // inspect. A result of none does not show that all bytes were consumed.
   CMemFile file(bytes.data(), bytes.size());
   CArchive ar(&file, CArchive::load);
   try {
      read(ar);
   } catch (const CArchiveException& e) {
      return e.m_cause;
   }
   return CArchiveException::none;
}

CString ReadString(const Bytes& bytes)
{
   CString s;
   // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and cannot be
   // used in a function that returns a string.
   EXPECT_EQ(Load(bytes, [&](CArchive& ar) { ar >> s; }), CArchiveException::none);
   return s;
}

Bytes Cat(Bytes a, const Bytes& b)
{
   a.insert(a.end(), b.begin(), b.end());
   return a;
}

// n UTF-16 units of 'x'.
Bytes Units(std::size_t n)
{
   Bytes b;
   for (std::size_t i = 0; i < n; ++i)
      b.insert(b.end(), {0x78, 0x00});
   return b;
}

TEST(ArchiveNumbers, LittleEndianFixedWidths)
{
   const Bytes b = Store([](CArchive& ar) {
      // The static type of each operand picks its width: four bytes for the ints and the COLORREF,
      // two for the WORD, one for the BYTE, fifteen in all without padding. -2 is stored in two's
      // complement as FE FF FF FF.
      ar << 100 << -2 << static_cast<COLORREF>(0x4E77F9) << static_cast<WORD>(0xABCD) << static_cast<BYTE>(7);
   });
   EXPECT_EQ(b, (Bytes{0x64, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0xF9, 0x77, 0x4E, 0, 0xCD, 0xAB, 7}));
   int i1, i2;
   DWORD c;
   WORD w;
   BYTE y;
   // The bytes carry no type tags, so the variables must be read in the order and with the types
   // they were written.
   EXPECT_EQ(Load(b, [&](CArchive& ar) { ar >> i1 >> i2 >> c >> w >> y; }), CArchiveException::none);
   EXPECT_EQ(i1, 100);
   EXPECT_EQ(i2, -2);
   EXPECT_EQ(c, 0x4E77F9u);
   EXPECT_EQ(w, 0xABCD);
   EXPECT_EQ(y, 7);
}

TEST(ArchiveStrings, ArialIsMarkedUtf16WithAByteLength)
{
   const Bytes b = Store([](CArchive& ar) { ar << CString(L"Arial"); });
   // After the marker FF FE FF, the length 05 counts UTF-16 units, not bytes: ten bytes of text
   // follow.
   EXPECT_EQ(b, (Bytes{0xFF, 0xFE, 0xFF, 0x05, 0x41, 0x00, 0x72, 0x00, 0x69, 0x00, 0x61, 0x00, 0x6C, 0x00}));
   EXPECT_EQ(ReadString(b), L"Arial");
}

TEST(ArchiveStrings, TheThreeLengthFormsAtTheirBoundaries)
{
   struct Case {
      std::size_t length;
      Bytes header; // after the marker FF FE FF
   };
   // One byte holds lengths up to 254, and FF leads on to a word. The word FFFE would look like
   // the marker and FFFF leads on to a dword, so the word form ends at FFFD. 70000 is 0x11170,
   // hence 70 11 01 00.
   const Case cases[] = {
       {0, {0x00}},
       {254, {0xFE}},
       {255, {0xFF, 0xFF, 0x00}},
       {0xFFFD, {0xFF, 0xFD, 0xFF}},
       {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
       {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
   };
   for (const Case& c : cases) {
      SCOPED_TRACE(c.length);
      const CString text(L'x', static_cast<int>(c.length));
      const Bytes b = Store([&](CArchive& ar) { ar << text; });
      EXPECT_EQ(b, Cat(Cat({0xFF, 0xFE, 0xFF}, c.header), Units(c.length)));
      EXPECT_EQ(ReadString(b), text);
   }
}

TEST(ArchiveStrings, CharactersBeyondTheBasicPlaneAreSurrogatePairs)
{
   // 0x1F3B5 less 0x10000 is 0xF3B5. Its top ten bits, 0x3C, give D83C and its low ten, 0x3B5,
   // give DFB5. The stored length is therefore 4 for three characters.
   const CString text = CString(L"a") + static_cast<wchar_t>(0x1F3B5) + L"\u00E9";
   const Bytes b = Store([&](CArchive& ar) { ar << text; });
   EXPECT_EQ(b, (Bytes{0xFF, 0xFE, 0xFF, 0x04, 0x61, 0x00, 0x3C, 0xD8, 0xB5, 0xDF, 0xE9, 0x00}));
   EXPECT_EQ(ReadString(b), text);
   // A lone surrogate is kept as the unit it is.
   EXPECT_EQ(ReadString({0xFF, 0xFE, 0xFF, 0x02, 0x3C, 0xD8, 0x41, 0x00}), CString(L"\xD83C"
                                                                                   L"A"));
}

TEST(ArchiveStrings, UnmarkedTextIsReadAsWindows1252)
{
   EXPECT_EQ(ReadString({0x05, 'H', 'e', 'l', 'l', 'o'}), L"Hello");
   // 80 and 9F are control characters in Latin-1 but the euro sign and a capital Y with diaeresis
   // in Windows-1252, so they tell the two encodings apart.
   EXPECT_EQ(ReadString({0x03, 0x80, 0xE9, 0x9F}), L"\u20AC\u00E9\u0178");
   EXPECT_EQ(ReadString({0x00}), L"");
   // The word length form without the marker counts bytes.
   Bytes word = {0xFF, 0x2C, 0x01};
   // 0x012C is 300, matched by 300 single bytes; read as UTF-16 units the text would need 600.
   word.insert(word.end(), 300, 'a');
   EXPECT_EQ(ReadString(word), CString(L'a', 300));
   Bytes dword = {0xFF, 0xFF, 0xFF, 0x03, 0x00, 0x00, 0x00, 'a', 'b', 'c'};
   EXPECT_EQ(ReadString(dword), L"abc");
}

TEST(ArchiveCounts, WordBelowFFFFElseMarkedDword)
{
   // FFFF is the mark that a dword follows, so a count of exactly 0xFFFF cannot use the word form
   // and takes six bytes.
   const struct {
      DWORD count;
      Bytes bytes;
   } cases[] = {
       {0, {0x00, 0x00}},
       {0xFFFE, {0xFE, 0xFF}},
       {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
       {0x12345678, {0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12}},
   };
   for (const auto& c : cases) {
      SCOPED_TRACE(c.count);
      EXPECT_EQ(Store([&](CArchive& ar) { ar.WriteCount(c.count); }), c.bytes);
      DWORD read = 0;
      EXPECT_EQ(Load(c.bytes, [&](CArchive& ar) { read = ar.ReadCount(); }), CArchiveException::none);
      EXPECT_EQ(read, c.count);
   }
}

TEST(ArchiveCollections, EmptyMapIsTwoZeroBytes)
{
   CMapStringToString map;
   EXPECT_EQ(Store([&](CArchive& ar) { SerializeStringMap(ar, map); }), (Bytes{0x00, 0x00}));
}

TEST(ArchiveCollections, MapLoadingMergesIntoWhatIsThere)
{
   CMapStringToString stored;
   stored.SetAt(L"768", L"a");
   stored.SetAt(L"-1", L"b");
   const Bytes b = Store([&](CArchive& ar) { SerializeStringMap(ar, stored); });
   // Only the count is compared, which keeps the test independent of the order in which the pairs
   // are written.
   EXPECT_EQ(Bytes(b.begin(), b.begin() + 2), (Bytes{0x02, 0x00}));
   CMapStringToString loaded;
   loaded.SetAt(L"-1", L"old");
   loaded.SetAt(L"480", L"kept");
   EXPECT_EQ(Load(b, [&](CArchive& ar) { SerializeStringMap(ar, loaded); }), CArchiveException::none);
   CString v;
   // Two stored pairs and two existing ones share the key -1, which leaves three entries; the
   // loaded value wins for the shared key.
   EXPECT_EQ(loaded.GetCount(), 3);
   EXPECT_TRUE(loaded.Lookup(L"-1", v) && v == L"b");
   EXPECT_TRUE(loaded.Lookup(L"480", v) && v == L"kept");
   EXPECT_TRUE(loaded.Lookup(L"768", v) && v == L"a");
}

TEST(ArchiveCollections, ListLoadingReplacesTheListOnlyWhenComplete)
{
   CStringArray stored;
   stored.Add(L"one");
   stored.Add(L"two");
   const Bytes b = Store([&](CArchive& ar) { SerializeStringArray(ar, stored); });
   CStringArray loaded;
   loaded.Add(L"default");
   EXPECT_EQ(Load(b, [&](CArchive& ar) { SerializeStringArray(ar, loaded); }), CArchiveException::none);
   ASSERT_EQ(loaded.GetSize(), 2);
   EXPECT_EQ(loaded[1], L"two");

   CStringArray cut;
   cut.Add(L"default");
   // Without its last byte the input breaks off inside "two", after "one" has been read whole. The
   // old list must survive even then.
   EXPECT_EQ(Load(Bytes(b.begin(), b.end() - 1), [&](CArchive& ar) { SerializeStringArray(ar, cut); }),
             CArchiveException::endOfFile);
   ASSERT_EQ(cut.GetSize(), 1);
   EXPECT_EQ(cut[0], L"default");
}

TEST(ArchiveHostileInput, CorruptLengthsAndCountsEndInEndOfFileWithoutReserving)
{
   // Each input breaks off at a different stage: before or inside the marker, within a length
   // form, or within the text. The last one promises three units and holds one and a half.
   const Bytes strings[] = {
       {},
       {0xFF},
       {0xFF, 0xFE},
       {0xFF, 0xFE, 0xFF},
       {0xFF, 0xFE, 0xFF, 0xFF},
       {0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
       {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
       {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x41, 0x00},
       {0x10, 'a', 'b'},
       {0xFF, 0xFE, 0xFF, 0x03, 0x41, 0x00, 0x42},
   };
   for (const Bytes& b : strings) {
      SCOPED_TRACE(testing::PrintToString(b));
      CString s = L"unchanged";
      // Reset after the test's own strings are built, so that the maximum reflects the load. The
      // 64 KiB limit leaves room for small working allocations, yet lies far below a claimed
      // length of 0xFFFFFFFF.
      g_largestAllocation = 0;
      EXPECT_EQ(Load(b, [&](CArchive& ar) { ar >> s; }), CArchiveException::endOfFile);
      EXPECT_LT(g_largestAllocation.load(), 64u * 1024);
      EXPECT_EQ(s, L"unchanged");
   }
   // A twenty-byte input that claims four billion list entries or map pairs.
   Bytes claim = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
   // Six bytes spell the count 0xFFFFFFFF. The fourteen zeros after it read as empty strings, so
   // loading makes some progress before the input runs out.
   claim.resize(20, 0x00);
   CStringArray list;
   CMapStringToString map;
   g_largestAllocation = 0;
   EXPECT_EQ(Load(claim, [&](CArchive& ar) { SerializeStringArray(ar, list); }), CArchiveException::endOfFile);
   EXPECT_EQ(Load(claim, [&](CArchive& ar) { SerializeStringMap(ar, map); }), CArchiveException::endOfFile);
   EXPECT_LT(g_largestAllocation.load(), 64u * 1024);
   // The list is replaced only once complete, so the empty strings already read do not show. A map
   // is merged into directly, and pairs with the same empty key can make one entry at most.
   EXPECT_TRUE(list.IsEmpty());
   EXPECT_LE(map.GetCount(), 1); // the empty pair the zero bytes spell
}

TEST(ArchiveModes, WritingALoadingArchiveAndReadingAStoringOneAreRefused)
{
   CMemFile file;
   CArchive store(&file, CArchive::store);
   int v = 0;
   EXPECT_TRUE(store.IsStoring());
   EXPECT_THROW(store >> v, CArchiveException);
   const Bytes b = {1, 0, 0, 0};
   CMemFile in(b.data(), b.size());
   CArchive load(&in, CArchive::load);
   EXPECT_TRUE(load.IsLoading());
   EXPECT_THROW(load << v, CArchiveException);
}

TEST(ArchiveOverFile, RoundTripThroughADiskFileAcrossTheBuffer)
{
   // mkstemp writes the chosen name over the X's, so this has to be a writable array. Its
   // descriptor is closed at once because CFile opens the file by name.
   char path[] = "/tmp/plura-archive-XXXXXX";
   const int fd = mkstemp(path);
   ASSERT_GE(fd, 0);
   close(fd);
   const CString longText(L'\u00E9', 5000); // larger than the archive's buffer
   {
      CFile file(CString::FromUtf8(path), CFile::modeCreate | CFile::modeWrite);
      CArchive ar(&file, CArchive::store);
      for (int i = 0; i < 1000; ++i)
         ar << i;
      ar << longText << CString(L"end");
      // The archive is closed first so that its buffered bytes reach the file before that is
      // flushed and closed. The block ends before the same path is opened for reading.
      ar.Close();
      file.Flush();
      file.Close();
   }
   CFile file(CString::FromUtf8(path), CFile::modeRead);
   // A thousand ints take 4000 bytes. The long text adds a marker of 3, a length of 3 (FF and a
   // word) and 5000 units of two bytes; "end" adds 3, 1 and 6. The total is 14016.
   EXPECT_EQ(file.GetLength(), 4000u + 3 + 3 + 10000 + 3 + 1 + 6);
   CArchive ar(&file, CArchive::load);
   int v = 0;
   for (int i = 0; i < 1000; ++i) {
      ar >> v;
      ASSERT_EQ(v, i);
   }
   CString a, b;
   ar >> a >> b;
   EXPECT_EQ(a, longText);
   EXPECT_EQ(b, L"end");
   // Written out instead of EXPECT_THROW because the cause is checked as well as the type;
   // ADD_FAILURE covers a read that returns normally.
   try {
      ar >> v;
      ADD_FAILURE() << "read past the end";
   } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
   }
   std::remove(path);
}

TEST(ArchiveOverFile, OpeningAMissingFileNamesIt)
{
   CFile file;
   // Starts with the cause none, so fileNotFound below can only have come from Open. Open reports
   // failure through its result and this object, whereas the constructor that takes a path throws.
   CFileException error(CFileException::none, CString(), "");
   EXPECT_FALSE(file.Open(L"/nonexistent/dir/x.bin", CFile::modeRead, &error));
   EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
   EXPECT_NE(std::string(error.what()).find("/nonexistent/dir/x.bin"), std::string::npos);
   EXPECT_THROW(CFile(L"/nonexistent/dir/x.bin", CFile::modeRead), CFileException);
}

} // namespace
