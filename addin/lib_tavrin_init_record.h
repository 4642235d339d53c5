#pragma once

#include <cstddef>
#include <cstdint>

namespace mirelo::addin {

// The three texts the support library shows in its about box, filled by the
// version-text callback.
struct VersionTexts {
  const char16_t* fileDescription;
  const char16_t* comments;
  const char16_t* legalCopyright;
};

using LanguageCallbackFn = const char16_t* (*)();
using VersionTextCallbackFn = VersionTexts* (*)(VersionTexts* texts);

// What LibTavrinInitEx receives. The 32-bit layout is the library's own: 180 bytes,
// the application at 8, the callbacks at 60 and 64, the language code at 72. The
// 64-bit add-in keeps the order of the fields with each pointer at its natural
// alignment, so every pointer is whole: the block is 200 bytes there, and its size
// field says so. The fields without a name hold zero, the fixed value we give them.
struct LibTavrinInitRecord {
  int32_t size = sizeof(LibTavrinInitRecord);
  int32_t fixed0 = 0;
  void* application = nullptr;
  int32_t fixed1[12] = {};
  LanguageCallbackFn languageCallback = nullptr;
  VersionTextCallbackFn versionTextCallback = nullptr;
  int32_t fixed2 = 0;
  const char16_t* languageCode = nullptr;
  int32_t fixed3[26] = {};
};

#if INTPTR_MAX == INT32_MAX
static_assert(sizeof(LibTavrinInitRecord) == 180);
static_assert(offsetof(LibTavrinInitRecord, application) == 8);
static_assert(offsetof(LibTavrinInitRecord, languageCallback) == 60);
static_assert(offsetof(LibTavrinInitRecord, versionTextCallback) == 64);
static_assert(offsetof(LibTavrinInitRecord, languageCode) == 72);
#else
static_assert(sizeof(LibTavrinInitRecord) == 200);
static_assert(offsetof(LibTavrinInitRecord, application) == 8);
static_assert(offsetof(LibTavrinInitRecord, languageCallback) == 64);
static_assert(offsetof(LibTavrinInitRecord, versionTextCallback) == 72);
static_assert(offsetof(LibTavrinInitRecord, languageCode) == 88);
#endif

// The record for `application`, with the add-in's callbacks and "EN".
LibTavrinInitRecord MakeLibTavrinInitRecord(void* application);

// The version-text callback: the about box's three texts from the add-in's language
// file ("IDS_VI_FILE_DESCRIPTION", "IDS_VI_COMMENTS", "IDS_VI_LEGAL_COPYRIGHT"), kept
// until the next call. Null for a null record.
extern "C" VersionTexts* VersionTextCallback(VersionTexts* texts);

}  // namespace mirelo::addin
