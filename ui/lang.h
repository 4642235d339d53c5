#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/lang_file.h"

namespace mirelo {

// Kinds of the controls a dialog's table lists.
enum LangControlKind : int32_t {
  kLangDialog = 0,
  kLangStatic = 1,
  kLangPushButton = 3,
  kLangCheckBox = 4,
  kLangRadioButton = 5,
  kLangGroupBox = 6,
  kLangEdit = 7,
  kLangComboBox = 8,
  kLangProgressBar = 12,
  kLangDateTimePicker = 13,
};

// Flag of a table entry: the control may stay without a caption.
inline constexpr int32_t kLangCaptionOptional = 0x1;

// One control of a dialog's table for LocalizeDlg.
struct LangControl {
  int32_t Type;
  int32_t ID;
  const char16_t* Key;  // the control's key in the language file, "IDC_..." or "IDOK"
  int32_t Flags;
};

// The add-in's language: one language file, its texts looked up by section and key.
// Nothing here fails loudly: a missing text is empty and logged, a missing number is
// the caller's default, and an empty object (no file loaded) behaves the same way.
class CLang {
 public:
  CLang() = default;
  virtual ~CLang() = default;
  CLang(const CLang&) = delete;
  CLang& operator=(const CLang&) = delete;

  // Takes `path` when its "[version]" block is valid; `prefix` names the sections of
  // the program's texts ("Mirelo.dll"). Empty afterwards when it is not.
  bool Load(const std::u16string& path, const std::u16string& prefix);
  static std::vector<LangFileInfo> FindLangFiles(const std::u16string& folder,
                                                 const std::u16string& mask);
  // Loads the first file of the scan whose code is `langid`, compared without case.
  bool LoadByLang(const std::u16string& langid, const std::u16string& folder,
                  const std::u16string& mask, const std::u16string& prefix);
  void Unload();

  bool IsLoaded() const { return !file_.path.empty(); }
  const std::u16string& FilePath() const { return file_.path; }
  std::u16string FileName() const { return FileNamePart(file_.path); }
  const std::u16string& Lang() const { return file_.lang; }
  const std::u16string& LangId() const { return file_.langid; }
  const std::u16string& Prefix() const { return file_.prefix; }

  // The text of `key` in "<prefix>.<section>", or in "<prefix>" without a section,
  // escapes resolved. A missing key is logged and gives an empty text.
  std::u16string GetText(std::u16string_view key, std::u16string_view section = {}) const;
  // The same lookup, silent; `found` tells a missing key from an empty value.
  std::u16string GetText(std::u16string_view key, std::u16string_view section, bool& found) const;
  // A sum such as "10-3"; `defaultValue` when the key is missing, has no digit or is
  // not a valid sum (which is logged).
  int32_t integer(std::u16string_view key, std::u16string_view section, int32_t defaultValue) const;

  // Caption, offsets, visibility and multi-line style of one control (or, with
  // `control` equal to `dialog` and an empty key, of the dialog itself) from the
  // dialog's section.
  void LocalizeDlgCtrl(HWND dialog, HWND control, std::u16string_view section,
                       std::u16string_view key, int32_t type, int32_t flags) const;
  // The dialog itself with `flags`, then every control of the table.
  void LocalizeDlg(HWND dialog, std::span<const LangControl> arControl,
                   std::u16string_view szDlgSection, int32_t flags) const;

 private:
  std::u16string SectionName(std::u16string_view section) const;

  LoadedLangFile file_;
};

}  // namespace mirelo
