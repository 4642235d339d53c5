/*
 * Looks up the texts and numbers of one loaded language file and applies them to dialogs. CLang
 * holds a LoadedLangFile and passes loading to it. Every lookup goes through the silent GetText,
 * which reads the key from "<prefix>.<section>" of the loaded path and resolves escapes. The
 * logging GetText, integer and the dialog methods are built on it. LocalizeDlg handles the dialog
 * and then each table entry through LocalizeDlgCtrl, which sets caption, position, visibility and
 * multi-line style in that order. Until a file is loaded, every lookup reports not found.
 */
#include "ui/lang.h"

#include "engine/core/log.h"
#include "platform/utf.h"
#include "ui/lang_escapes.h"
#include "ui/lang_integer.h"

namespace mirelo {
namespace {

// The private-profile reader gives at most this many characters less one; a longer
// text is cut, never read past.
constexpr size_t kTextCapacity = 4096;

// Where the caption's layout assertion stands in the log, as support has always
// searched for it.
constexpr int kRectangleAssertLine = 212;

std::string Utf8(std::u16string_view text) { return platform::ToUtf8(text); }

// A caption is required unless the entry has kLangCaptionOptional, or its type is 2, or its type
// lies from kLangEdit to kLangDateTimePicker (7 to 13). So a kLangStatic or a kLangDialog needs
// one, and a kLangComboBox does not.
bool NeedsCaption(int32_t type, int32_t flags) {
  if (flags & kLangCaptionOptional) return false;
  return type != 2 && !(type >= kLangEdit && type <= kLangDateTimePicker);
}

// BS_MULTILINE is a button style, so only the three button kinds read MULTILINE.
bool AcceptsMultiLine(int32_t type) {
  return type == kLangPushButton || type == kLangCheckBox || type == kLangRadioButton;
}

}  // namespace

bool CLang::Load(const std::u16string& path, const std::u16string& prefix) {
  return file_.Load(path, prefix);
}

std::vector<LangFileInfo> CLang::FindLangFiles(const std::u16string& folder,
                                               const std::u16string& mask) {
  return mirelo::FindLangFiles(folder, mask);
}

bool CLang::LoadByLang(const std::u16string& langid, const std::u16string& folder,
                       const std::u16string& mask, const std::u16string& prefix) {
  return file_.LoadByLang(langid, folder, mask, prefix);
}

void CLang::Unload() { file_.Unload(); }

// With prefix "App", section "Main" gives "App.Main" and an empty section gives "App". With no
// prefix the section stands alone, and when both are empty the name is empty.
std::u16string CLang::SectionName(std::u16string_view section) const {
  if (section.empty()) return file_.prefix;
  if (file_.prefix.empty()) return std::u16string(section);
  return file_.prefix + u"." + std::u16string(section);
}

std::u16string CLang::GetText(std::u16string_view key, std::u16string_view section,
                              bool& found) const {
  // Set first so that each early return leaves it false.
  found = false;
  if (!IsLoaded()) return {};
  // kTextCapacity lets at most 4095 characters through. Escapes are resolved after that cut, so a
  // cut that ends on a backslash loses the backslash.
  const auto stored =
      ReadProfileValue(file_.path, SectionName(section), std::u16string(key), kTextCapacity);
  if (!stored) return {};
  found = true;
  return UnescapeLangText(*stored);
}

std::u16string CLang::GetText(std::u16string_view key, std::u16string_view section) const {
  bool found = false;
  std::u16string text = GetText(key, section, found);
  if (!found) {
    LogWarning("CLang.text", 0, "value(key=\"%s\", section=\"%s\") is not exists",
               Utf8(key).c_str(), Utf8(SectionName(section)).c_str());
  }
  return text;
}

// Only an invalid sum is logged; a missing key or a value with no digit gives defaultValue
// quietly.
int32_t CLang::integer(std::u16string_view key, std::u16string_view section,
                       int32_t defaultValue) const {
  bool found = false;
  const std::u16string text = GetText(key, section, found);
  if (!found) return defaultValue;
  const LangInteger value = ParseLangInteger(text);
  switch (value.kind) {
    case LangInteger::Kind::kNumber: return value.value;
    case LangInteger::Kind::kNoDigit: return defaultValue;
    case LangInteger::Kind::kInvalid: break;
  }
  LogError("CLang::integer", 0, "Invalid value(%s) for \"%s\"::[%s]\\%s", Utf8(text).c_str(),
           Utf8(file_.path).c_str(), Utf8(SectionName(section)).c_str(), Utf8(key).c_str());
  return defaultValue;
}

void CLang::LocalizeDlgCtrl(HWND dialog, HWND control, std::u16string_view section,
                            std::u16string_view key, int32_t type, int32_t flags) const {
  const std::u16string k(key);
  bool found = false;
  // An empty key reads "CAPTION". Otherwise the bare key is tried first and then "<key>.CAPTION",
  // so "IDOK" tries "IDOK" and then "IDOK.CAPTION". With an empty key the fallback name is
  // ".CAPTION".
  std::u16string caption = GetText(k.empty() ? u"CAPTION" : k, section, found);
  if (!found) caption = GetText(k + u".CAPTION", section, found);
  if ((!found || caption.empty()) && NeedsCaption(type, flags)) {
    LogWarning("CLang::LocalizeDlgCtrl", 0, "CAPTION is empty or not exists for %s::%s%s%s",
               Utf8(FileName()).c_str(), Utf8(SectionName(section)).c_str(), k.empty() ? "" : "\\",
               Utf8(k).c_str());
  }
  // Also when nothing was found: the template's English placeholder must not show
  // through in another language.
  SetWindowTextW(control, platform::AsWide(caption));

  // With an empty key these names become ".DLEFT" and so on, which is where the dialog's own
  // offsets are read. A missing value is 0, and four zeros leave the window where it is.
  const int32_t left = integer(k + u".DLEFT", section, 0);
  const int32_t top = integer(k + u".DTOP", section, 0);
  const int32_t width = integer(k + u".DWIDTH", section, 0);
  const int32_t height = integer(k + u".DHEIGHT", section, 0);
  if (left != 0 || top != 0 || width != 0 || height != 0) {
    RECT rect{};
    if (!GetWindowRect(control, &rect)) {
      LogAssert(false, "CLang::LocalizeDlgCtrl", kRectangleAssertLine);
    } else {
      // MoveWindow places a child in its parent's client coordinates and a top-level
      // window on the screen.
      const HWND parent = control == dialog ? GetAncestor(dialog, GA_PARENT) : dialog;
      // The dialog itself counts as a child only with WS_CHILD. A top-level dialog keeps the
      // screen rectangle that GetWindowRect gave.
      const bool child = control != dialog || (GetWindowLongW(dialog, GWL_STYLE) & WS_CHILD);
      if (child) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
      // Width and height are added on top of the shift. A rect from 10 to 110 with DLEFT 5 and
      // DWIDTH 30 ends at 15 to 145, which is 130 wide.
      rect.left += left;
      rect.top += top;
      rect.right += left + width;
      rect.bottom += top + height;
      MoveWindow(control, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 TRUE);
    }
  }

  if (!k.empty()) {
    // Only keyed controls read VISIBLE, so the dialog itself is never hidden here. -1 means not
    // set, 0 hides, and any other number shows.
    const int32_t visible = integer(k + u".VISIBLE", section, -1);
    if (visible != -1) ShowWindow(control, visible == 0 ? SW_HIDE : SW_SHOW);
  }
  if (AcceptsMultiLine(type)) {
    const int32_t multiLine = integer(k + u".MULTILINE", section, -1);
    if (multiLine != -1) {
      const LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
      SetWindowLongPtrW(
          control, GWL_STYLE,
          multiLine != 0 ? (style | BS_MULTILINE) : (style & ~LONG_PTR{BS_MULTILINE}));
    }
  }
}

void CLang::LocalizeDlg(HWND dialog, std::span<const LangControl> arControl,
                        std::u16string_view szDlgSection, int32_t flags) const {
  // An empty section stops the whole dialog, the dialog's own caption included.
  if (szDlgSection.empty()) {
    LogError("CLang::LocalizeDlg", 0, "szDlgSection cant be empty");
    return;
  }
  LocalizeDlgCtrl(dialog, dialog, szDlgSection, {}, kLangDialog, flags);
  for (const LangControl& entry : arControl) {
    // A bad entry, or a control the dialog lacks, is logged and skipped; the rest of the table is
    // still applied.
    if (entry.ID == 0 || !entry.Key || !*entry.Key) {
      LogError("CLang::LocalizeDlg", 0, "arControl[i].ID & arControl[i].Key cant be empty");
      continue;
    }
    const HWND control = GetDlgItem(dialog, entry.ID);
    if (!control) {
      LogError("CLang::LocalizeDlg", 0, "Control(%s\\%s) is not exists in dialog",
               Utf8(szDlgSection).c_str(), Utf8(entry.Key).c_str());
      continue;
    }
    LocalizeDlgCtrl(dialog, control, szDlgSection, entry.Key, entry.Type, entry.Flags);
  }
}

}  // namespace mirelo
