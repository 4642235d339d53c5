#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/supported_encodings_list.h"

namespace mirelo {

// Code page values with a meaning of their own.
inline constexpr int32_t kCodePageAnsi = -1;  // the system's ANSI code page
inline constexpr int32_t kCodePageNone = -2;  // no such entry: conversions do nothing

// Conversion results.
inline constexpr int32_t kConvertOk = 0;
inline constexpr int32_t kConvertFailed = -1;  // the system cannot convert with the code page
inline constexpr int32_t kConvertNoEntry = -2;

// The one character-set converter of the process: the offered character sets, the
// current one, and conversions between Unicode text and bytes. Export selects by
// list name and writes with ToBytes; import selects by the CHARSET parameter and
// decodes with DecodeByName.
//
// Conversions replace the output. A character without a counterpart in the code page
// becomes the code page's default character, a byte that is invalid in it U+FFFD; the
// rest of the value is kept, the result is still kConvertOk, and a warning is logged.
class LumoCharConverter {
 public:
  explicit LumoCharConverter(SupportedEncodingsList list);
  LumoCharConverter(const LumoCharConverter&) = delete;
  LumoCharConverter& operator=(const LumoCharConverter&) = delete;

  virtual ~LumoCharConverter();

  virtual int32_t EncodeByName(std::u16string_view charset, std::u16string_view text,
                               std::string& bytes);
  virtual int32_t Encode(int32_t codePage, std::u16string_view text, std::string& bytes);
  virtual int32_t DecodeByName(std::u16string_view charset, std::string_view bytes,
                               std::u16string& text);
  virtual int32_t Decode(int32_t codePage, std::string_view bytes, std::u16string& text);
  virtual std::u16string CurrentCharsetName() const;
  // Both selections return the new current code page: kCodePageAnsi for the empty
  // name, kCodePageNone for a name not in the list.
  virtual int32_t SelectByCharsetName(std::u16string_view name);
  virtual int32_t SelectByListName(std::u16string_view name);
  virtual bool IsEmptyName(std::u16string_view name) const;
  // Empty for kCodePageAnsi and for a code page not in the list.
  virtual std::u16string CharsetNameOf(int32_t codePage) const;
  virtual int32_t CodePageOfCharset(std::u16string_view name) const;
  virtual int32_t CodePageOfListName(std::u16string_view name) const;

  // Converts with the named charset, or with the current charset when `charset` is
  // empty. With no current entry (kCodePageNone) the current charset name is empty,
  // so the text goes out in the ANSI code page, and the export writes no CHARSET.
  int32_t ToBytes(std::u16string_view text, std::string& bytes, std::u16string_view charset = {});

  int32_t CurrentCodePage() const { return currentCodePage_; }
  const std::vector<SupportedEncoding>& Encodings() const { return list_.Entries(); }

 private:
  int32_t SystemCodePage(int32_t codePage, const char* source) const;

  SupportedEncodingsList list_;
  // Indexes into the list; where two entries share a key, the first one counts.
  std::map<int32_t, size_t> byCodePage_;
  std::map<std::u16string, size_t, std::less<>> byListName_;
  std::map<std::u16string, size_t, std::less<>> byCharsetName_;  // ASCII upper-cased
  int32_t currentCodePage_ = kCodePageAnsi;
};

}  // namespace mirelo
