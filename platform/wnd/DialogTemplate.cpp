// Reading dialog templates and laying their controls out from dialog units.
#include "DialogTemplate_p.h"

#include "platform/afx/Resources.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include <cctype>
#include <map>

namespace wnd {

namespace {

// ParseStyle looks up names here first and tries Number only for those not found. A name missing
// from this table therefore makes the whole template fail to parse, so a template that uses a new
// style needs an entry here.
const std::map<std::string, DWORD>& StyleNames()
{
   static const std::map<std::string, DWORD> names = {
       {"WS_POPUP", WS_POPUP},
       {"WS_CHILD", WS_CHILD},
       {"WS_VISIBLE", WS_VISIBLE},
       {"WS_DISABLED", WS_DISABLED},
       {"WS_CAPTION", WS_CAPTION},
       {"WS_BORDER", WS_BORDER},
       {"WS_SYSMENU", WS_SYSMENU},
       {"WS_VSCROLL", WS_VSCROLL},
       {"WS_HSCROLL", WS_HSCROLL},
       {"WS_GROUP", WS_GROUP},
       {"WS_TABSTOP", WS_TABSTOP},
       {"WS_EX_CLIENTEDGE", WS_EX_CLIENTEDGE},
       {"DS_MODALFRAME", 0x80},
       {"DS_SETFONT", 0x40},
       {"DS_FIXEDSYS", 0x08},
       {"DS_3DLOOK", 0x04},
       {"DS_CONTROL", 0x400},
       {"BS_PUSHBUTTON", BS_PUSHBUTTON},
       {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON},
       {"BS_GROUPBOX", BS_GROUPBOX},
       {"BS_OWNERDRAW", BS_OWNERDRAW},
       {"SS_LEFT", SS_LEFT},
       {"SS_CENTER", SS_CENTER},
       {"SS_RIGHT", SS_RIGHT},
       {"SS_CENTERIMAGE", SS_CENTERIMAGE},
       {"ES_LEFT", 0},
       {"ES_AUTOHSCROLL", ES_AUTOHSCROLL},
       {"ES_NUMBER", ES_NUMBER},
       {"CBS_DROPDOWNLIST", CBS_DROPDOWNLIST},
       {"CBS_SORT", CBS_SORT},
       {"CBS_HASSTRINGS", CBS_HASSTRINGS},
       {"CBS_OWNERDRAWFIXED", CBS_OWNERDRAWFIXED},
       {"LVS_REPORT", LVS_REPORT},
       {"LVS_SINGLESEL", LVS_SINGLESEL},
       {"LVS_SHOWSELALWAYS", LVS_SHOWSELALWAYS},
       {"LVS_NOSORTHEADER", LVS_NOSORTHEADER},
       {"UDS_SETBUDDYINT", UDS_SETBUDDYINT},
       {"UDS_ALIGNRIGHT", UDS_ALIGNRIGHT},
       {"UDS_AUTOBUDDY", 0x0010},
       {"UDS_ARROWKEYS", UDS_ARROWKEYS},
       {"UDS_NOTHOUSANDS", UDS_NOTHOUSANDS},
   };
   return names;
}

// A resource-script line split into tokens: words, numbers, quoted texts, "," and "|".
struct Tokens {
   // Runs parallel to quoted: each push to one needs a push to the other, because both are read at
   // the same pos.
   std::vector<std::string> items;
   std::vector<bool> quoted;
   std::size_t pos = 0;
   bool AtEnd() const { return pos >= items.size(); }
   const std::string& Peek() const
   {
      static const std::string empty;
      return AtEnd() ? empty : items[pos];
   }
   bool PeekQuoted() const { return !AtEnd() && quoted[pos]; }
   // Past the end this yields an empty string, which Number refuses, so the parsers can take
   // tokens without testing for the end first.
   std::string Take() { return AtEnd() ? std::string() : items[pos++]; }
   bool Skip(const char* s)
   {
      // A quoted text never counts as a keyword or separator, so a caption reading "END" or ","
      // cannot be mistaken for syntax.
      if (Peek() == s && !PeekQuoted()) {
         ++pos;
         return true;
      }
      return false;
   }
};

// Gives nullopt only for a text whose closing quote is missing on the line. A blank or
// comment-only line gives an empty token list, which the caller skips.
std::optional<Tokens> Tokenize(std::string_view line)
{
   Tokens t;
   std::size_t i = 0;
   while (i < line.size()) {
      const char c = line[i];
      // Tested only where a token could start, so two slashes inside a quoted text, or in the
      // middle of a word, do not begin a comment.
      if (c == '/' && i + 1 < line.size() && line[i + 1] == '/')
         break;
      if (std::isspace(static_cast<unsigned char>(c))) {
         ++i;
      } else if (c == '"') {
         std::string text;
         ++i;
         for (;;) {
            if (i >= line.size())
               return std::nullopt;
            if (line[i] == '"') {
               if (i + 1 < line.size() && line[i + 1] == '"') { // "" is a quote inside a text
                  text += '"';
                  i += 2;
                  continue;
               }
               ++i;
               break;
            }
            text += line[i++];
         }
         t.items.push_back(text);
         t.quoted.push_back(true);
      } else if (c == ',' || c == '|') {
         t.items.emplace_back(1, c);
         t.quoted.push_back(false);
         ++i;
      } else {
         std::size_t j = i;
         while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j])) && line[j] != ',' &&
                line[j] != '|' && line[j] != '"')
            ++j;
         t.items.emplace_back(line.substr(i, j - i));
         t.quoted.push_back(false);
         i = j;
      }
   }
   return t;
}

// Base 0 lets stol accept hexadecimal as well as decimal, so 0x10 gives 16. The used count refuses
// trailing characters, as in "12x", and the catch turns words and out-of-range numbers into
// nullopt.
std::optional<int> Number(const std::string& s)
{
   if (s == "IDOK")
      return IDOK;
   if (s == "IDCANCEL")
      return IDCANCEL;
   if (s == "IDC_STATIC")
      return IDC_STATIC;
   if (s == "ID_HELP")
      return ID_HELP;
   if (s.empty())
      return std::nullopt;
   std::size_t used = 0;
   try {
      const long v = std::stol(s, &used, 0);
      if (used != s.size())
         return std::nullopt;
      return int(v);
   } catch (...) {
      return std::nullopt;
   }
}

// style := [NOT] name { "|" [NOT] name }; applies to value.
bool ParseStyle(Tokens& t, DWORD& value)
{
   // value comes in holding the defaults and is changed from left to right. NOT covers just the
   // one name after it: "NOT WS_VISIBLE | WS_DISABLED" clears the first and sets the second. A
   // dangling "|" fails, because the next Take gives an empty name.
   for (;;) {
      const bool negate = t.Skip("NOT");
      const std::string name = t.Take();
      DWORD bits = 0;
      if (auto it = StyleNames().find(name); it != StyleNames().end())
         bits = it->second;
      else if (auto n = Number(name))
         bits = DWORD(*n);
      else
         return false;
      value = negate ? (value & ~bits) : (value | bits);
      if (!t.Skip("|"))
         return true;
   }
}

// Reads count numbers with commas between them and leaves a following comma in place, which
// ParseControl uses to detect optional fields. On failure out may be partly filled.
bool ParseInts(Tokens& t, int* out, int count)
{
   for (int i = 0; i < count; ++i) {
      if (i > 0 && !t.Skip(","))
         return false;
      auto n = Number(t.Take());
      if (!n)
         return false;
      out[i] = *n;
   }
   return true;
}

// Two layouts are accepted. CONTROL has text, id, class, style, four numbers and an optional
// extended style. The other keywords imply the class and have an id, four numbers, then optional
// style and extended style, with a text in front except for EDITTEXT and COMBOBOX.
bool ParseControl(Tokens& t, ControlTemplate& c)
{
   const std::string kw = t.Take();
   c.statement = QString::fromStdString(kw);
   const bool hasText = kw == "LTEXT" || kw == "CTEXT" || kw == "RTEXT" || kw == "PUSHBUTTON" ||
                        kw == "DEFPUSHBUTTON" || kw == "GROUPBOX" || kw == "CONTROL";
   if (hasText) {
      if (!t.PeekQuoted())
         return false;
      c.text = QString::fromUtf8(t.Take().c_str());
      if (!t.Skip(","))
         return false;
   }
   auto id = Number(t.Take());
   if (!id)
      return false;
   c.id = *id;
   if (!t.Skip(","))
      return false;
   // Set before any style is parsed, so that a template can take a default away again with NOT
   // WS_VISIBLE.
   c.style = WS_CHILD | WS_VISIBLE;
   int geometry[4];
   if (kw == "CONTROL") {
      if (!t.PeekQuoted())
         return false;
      c.className = QString::fromUtf8(t.Take().c_str());
      if (!t.Skip(",") || !ParseStyle(t, c.style) || !t.Skip(",") || !ParseInts(t, geometry, 4))
         return false;
      if (t.Skip(",") && !ParseStyle(t, c.exStyle))
         return false;
   } else {
      if (kw == "LTEXT" || kw == "CTEXT" || kw == "RTEXT") {
         c.className = QStringLiteral("Static");
         c.style |= WS_GROUP | (kw == "CTEXT" ? SS_CENTER : kw == "RTEXT" ? SS_RIGHT : SS_LEFT);
      } else if (kw == "EDITTEXT") {
         c.className = QStringLiteral("Edit");
         c.style |= WS_TABSTOP | WS_BORDER;
      } else if (kw == "PUSHBUTTON" || kw == "DEFPUSHBUTTON") {
         c.className = QStringLiteral("Button");
         // The button type is a number in the low bits and later styles are ORed onto it:
         // DEFPUSHBUTTON with BS_OWNERDRAW gives 0x1 | 0xB = 0xB, still owner-drawn.
         c.style |= WS_TABSTOP | (kw == "DEFPUSHBUTTON" ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
      } else if (kw == "GROUPBOX") {
         c.className = QStringLiteral("Button");
         c.style |= BS_GROUPBOX;
      } else if (kw == "COMBOBOX") {
         c.className = QStringLiteral("ComboBox");
         c.style |= WS_TABSTOP;
      } else {
         return false;
      }
      if (!ParseInts(t, geometry, 4))
         return false;
      // The extended style can follow only a written style, since the first extra field is always
      // read as the style.
      if (t.Skip(",") && !ParseStyle(t, c.style))
         return false;
      if (t.Skip(",") && !ParseStyle(t, c.exStyle))
         return false;
   }
   c.x = geometry[0];
   c.y = geometry[1];
   c.cx = geometry[2];
   c.cy = geometry[3];
   // Leftover tokens make the statement invalid, so a surplus field is refused rather than
   // ignored.
   return t.AtEnd();
}

} // namespace

// Walks the text line by line through three states: the DIALOGEX line, the header statements up to
// BEGIN, then controls up to END. Each statement must fit on one line. Any error discards the
// whole template, so callers never get a partly read dialog.
std::optional<DialogTemplate> ParseDialogTemplate(std::string_view text)
{
   DialogTemplate d;
   bool sawHeader = false, inBody = false, sawEnd = false;
   while (!text.empty()) {
      const std::size_t eol = text.find('\n');
      std::string_view line = text.substr(0, eol);
      text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
      auto tokens = Tokenize(line);
      if (!tokens)
         return std::nullopt;
      Tokens& t = *tokens;
      if (t.AtEnd())
         continue;
      // After END only blank and comment lines are accepted.
      if (sawEnd)
         return std::nullopt;
      if (!sawHeader) {
         if (!t.Skip("DIALOGEX")) { // the resource id may come first
            t.Take();
            if (!t.Skip("DIALOGEX"))
               return std::nullopt;
         }
         int box[4];
         if (!ParseInts(t, box, 4) || !t.AtEnd())
            return std::nullopt;
         // The first two numbers, the position, must be present but are dropped; only the size is
         // kept.
         d.cx = box[2];
         d.cy = box[3];
         sawHeader = true;
      } else if (!inBody) {
         if (t.Skip("STYLE")) {
            if (!ParseStyle(t, d.style))
               return std::nullopt;
         } else if (t.Skip("CAPTION")) {
            if (!t.PeekQuoted())
               return std::nullopt;
            d.caption = QString::fromUtf8(t.Take().c_str());
         } else if (t.Skip("FONT")) {
            auto points = Number(t.Take());
            if (!points || !t.Skip(",") || !t.PeekQuoted())
               return std::nullopt;
            d.fontPoints = *points;
            d.fontFace = QString::fromUtf8(t.Take().c_str());
         } else if (t.Skip("BEGIN")) {
            inBody = true;
         } else {
            return std::nullopt;
         }
         // Shared by all header statements: each must use up its line, so a FONT line with more
         // than size and face is refused.
         if (!t.AtEnd())
            return std::nullopt;
      } else if (t.Skip("END")) {
         sawEnd = true;
      } else {
         ControlTemplate c;
         if (!ParseControl(t, c))
            return std::nullopt;
         d.controls.push_back(std::move(c));
      }
   }
   // Text that stops before END, an empty resource included, counts as unreadable.
   if (!sawEnd)
      return std::nullopt;
   return d;
}

std::optional<DialogTemplate> LoadDialogTemplate(HINSTANCE module, UINT id)
{
   HRSRC found = module ? FindResourceW(module, MAKEINTRESOURCEW(id), RT_DIALOG) : nullptr;
   if (!found)
      return std::nullopt;
   const void* data = LockResource(LoadResource(module, found));
   if (!data)
      return std::nullopt;
   // The view is bounded by the resource's size, so the data needs no terminating zero. The parser
   // copies what it keeps into its own strings, and the result does not point into the resource.
   return ParseDialogTemplate(std::string_view(static_cast<const char*>(data), SizeofResource(module, found)));
}

DialogFont MakeDialogFont(const QString& face, int points)
{
   // A static initialiser runs once, so repeated dialogs do not register the substitutions again.
   static const bool substituted = [] {
      // The classic dialog faces are not installed here; Liberation Sans has Arial's metrics.
      QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                 {QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
      QFont::insertSubstitutions(QStringLiteral("MS Shell Dlg"),
                                 {QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
      return true;
   }();
   (void)substituted;
   DialogFont f;
   f.font = QFont(face);
   const int dpi = GetScreenLogPixelsX();
   // Points become pixels at 72 to the inch: 8 points at 96 dpi is 10.67, which MulDiv rounds to
   // 11. The lower bound of 1 is needed because Qt does not accept a pixel size of 0.
   f.font.setPixelSize(std::max(1, MulDiv(points, dpi, 72)));
   const QFontMetrics metrics(f.font);
   // Windows' base units: the mean width of the 52 Latin letters, rounded, and the line height.
   const int letters =
       metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
   // Dividing by 26, adding 1 and halving rounds the mean over 52 letters: a width of 290 gives
   // 11, then 12 / 2 = 6, where the exact mean is 5.58.
   f.baseX = std::max(1, (letters / 26 + 1) / 2);
   f.baseY = std::max(1, metrics.height());
   return f;
}

QSize BuildControls(QWidget* surface, const DialogTemplate& dialog)
{
   const DialogFont font = MakeDialogFont(dialog.fontFace, dialog.fontPoints);
   // Child widgets inherit this font unless given their own, so texts are drawn in the font whose
   // metrics size the boxes.
   surface->setFont(font.font);
   // Four horizontal units make one baseX and eight vertical units one baseY. With bases 6 and 13,
   // a 50 by 14 button becomes 75 by 23 pixels, as MulDiv rounds 22.75 to the nearest.
   auto px = [&](int x, int y, int cx, int cy) {
      return QRect(MulDiv(x, font.baseX, 4), MulDiv(y, font.baseY, 8), MulDiv(cx, font.baseX, 4),
                   MulDiv(cy, font.baseY, 8));
   };
   HWND previous = nullptr;
   std::vector<QWidget*> groupBoxes;
   for (const ControlTemplate& c : dialog.controls) {
      // Static is also the fallback: a class name not matched below becomes a static control
      // instead of failing the dialog.
      Kind kind = Kind::Static;
      const QString cls = c.className.toLower();
      if (cls == "button")
         kind = (c.style & BS_TYPEMASK) == BS_GROUPBOX ? Kind::GroupBox : Kind::Button;
      else if (cls == "edit")
         kind = Kind::Edit;
      else if (cls == "combobox")
         kind = Kind::Combo;
      else if (cls == "syslistview32")
         kind = Kind::List;
      else if (cls == "msctls_updown32")
         kind = Kind::UpDown;
      HWND control = CreateControl(surface, kind, c.text, c.id, c.style, px(c.x, c.y, c.cx, c.cy));
      // The buddy is whichever control stands directly before the up-down in the template, so
      // reordering statements changes the pairing. An up-down that comes first gets none.
      if (kind == Kind::UpDown && (c.style & 0x0010) && previous) // UDS_AUTOBUDDY: the control before
         AttachBuddy(control, previous);
      // Collected now and lowered after the loop, when all the controls they must sit behind
      // exist.
      if (kind == Kind::GroupBox)
         groupBoxes.push_back(WidgetOf(control));
      previous = control;
   }
   // Group boxes are frames behind the controls they surround, as in a template's z-order.
   for (QWidget* box : groupBoxes)
      box->lower();
   // Goes through the same conversion as the controls, so the surface and its contents scale
   // together. CreateFromTemplate fixes the surface at this size.
   return px(0, 0, dialog.cx, dialog.cy).size();
}

} // namespace wnd
