#pragma once

#include <functional>
#include <string>

#include "ui/lang_file.h"

namespace mirelo::launcher {

// The launcher keeps a log of its own; this is how its language texts write to it.
using LogLine = std::function<void(int level, const char* source, const std::string& text)>;

inline constexpr const char16_t* kLauncherLangPrefix = u"MireloLauncher.exe";

// The launcher's language: the same language files as the add-in's, its texts in
// "[MireloLauncher.exe]". It only shows two texts in a message box, so it needs no
// numbers and no dialogs.
class CLang {
 public:
  explicit CLang(LogLine log) : log_(std::move(log)) {}
  virtual ~CLang() = default;
  CLang(const CLang&) = delete;
  CLang& operator=(const CLang&) = delete;

  bool Load(const std::u16string& path, const std::u16string& prefix);
  bool LoadByLang(const std::u16string& langid, const std::u16string& folder,
                  const std::u16string& mask, const std::u16string& prefix);
  void Unload();

  const std::u16string& FilePath() const { return file_.path; }
  const std::u16string& LangId() const { return file_.langid; }

  // Copies the text into `buffer` of `size` characters, cut to fit with its
  // terminator. A missing or empty text leaves the buffer empty and is logged, as
  // are a null key and a lookup with neither a section nor a prefix.
  void GetText(const wchar_t* key, const wchar_t* section, wchar_t* buffer, size_t size) const;

 private:
  LogLine log_;
  LoadedLangFile file_;
};

// The launcher's choice: LANG of the user, else of the machine, else "EN", among
// the language files of `launcherFolder`; false, logged, when none has it.
bool InitLang(CLang& lang, const std::u16string& launcherFolder, const LogLine& log);
// The same among the files beside the launcher's program.
bool InitLang(CLang& lang, const LogLine& log);

}  // namespace mirelo::launcher
