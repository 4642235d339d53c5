/*
 * Test support prepares each host run. It registers the test add-ins' COM classes under
 * HKEY_CLASSES_ROOT with their DLL beside the Outlook server program, and writes Outlook's Addins
 * list with LoadBehavior values under HKEY_CURRENT_USER. HostRun's SetUp clears that list,
 * registers both add-in classes and points the record variable at a file in the test's temporary
 * directory. RunHost then writes the script and starts the server with store, version, script and
 * log paths in that directory. Record and Log read back what the run left, and TearDown removes
 * the variable and the list again.
 */
#pragma once

#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/utf.h"
#include "tests/addin/test_addin/test_addin.h"
#include "tests/support/outlook_server.h"
#include "tests/support/temp_dir.h"

// What the host's tests share: the test add-in registered in the test's own Wine
// prefix, Outlook's list of add-ins, and a run of the host with a script.
namespace mirelo::test {

inline const std::u16string kAddins = u"Software\\Microsoft\\Office\\Outlook\\Addins";

// The cast relies on wchar_t being 16 bits, as on Windows, and the text is copied into the result.
inline std::u16string Text(const wchar_t* text) { return reinterpret_cast<const char16_t*>(text); }

inline std::wstring ClassIdText(const CLSID& clsid) {
  // Braced GUID text is 38 characters plus the terminator, so 40 always fits.
  wchar_t text[40];
  StringFromGUID2(clsid, text, 40);
  return text;
}

inline void SetClassesValue(const std::wstring& key, const wchar_t* name,
                            const std::wstring& value) {
  // REG_SZ sizes are in bytes and include the terminating null. For example, "Apartment" is 9
  // characters, giving (9 + 1) * 2 = 20 bytes.
  const auto bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
  // A fatal assertion here returns only from this helper, and the calling helper carries on with
  // its next value.
  ASSERT_EQ(RegSetKeyValueW(HKEY_CLASSES_ROOT, key.c_str(), name, REG_SZ, value.c_str(), bytes),
            ERROR_SUCCESS)
      << "HKEY_CLASSES_ROOT\\" << platform::ToUtf8(Text(key.c_str()));
}

// An in-process server at the test add-in's DLL, beside the host.
inline void RegisterAddinClass(const wchar_t* progId, const CLSID& clsid) {
  const std::wstring id = ClassIdText(clsid);
  SetClassesValue(std::wstring(progId) + L"\\CLSID", nullptr, id);
  // The add-in DLL is looked for in the same directory as the server program the tests run.
  const auto dll = mirelo::test::OutlookServerProgram().parent_path() / L"MireloTestAddin.dll";
  SetClassesValue(L"CLSID\\" + id + L"\\InprocServer32", nullptr, dll.wstring());
  SetClassesValue(L"CLSID\\" + id + L"\\InprocServer32", L"ThreadingModel", L"Apartment");
}

inline platform::RegistryKey AddinKey(const std::u16string& progId) {
  std::error_code error;
  auto key =
      platform::RegistryKey::Create(platform::RegistryRoot::CurrentUser, kAddins + u"\\" + progId,
                                    platform::kKeyWrite | platform::kKeyRead, error);
  EXPECT_FALSE(error) << error.message();
  return key;
}

inline void ListAddin(const std::u16string& progId, uint32_t loadBehavior) {
  // A write that reports an error fails the test but lets it continue.
  EXPECT_FALSE(AddinKey(progId).WriteDword(u"LoadBehavior", loadBehavior));
}

inline uint32_t LoadBehaviorOf(const std::u16string& progId) {
  std::error_code error;
  // An absent value and an unreadable key both give 0, since the error is never examined.
  return AddinKey(progId).ReadDword(u"LoadBehavior", error).value_or(0);
}

inline std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::istringstream text(mirelo::test::ReadFile(file));
  // getline drops only the newline, so a line ending in CRLF keeps its carriage return.
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

class HostRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every test starts from an empty add-in list. The result is ignored because the key may not
    // exist yet.
    RegDeleteTreeW(HKEY_CURRENT_USER, reinterpret_cast<const wchar_t*>(kAddins.c_str()));
    RegisterAddinClass(mirelo::test::kTestAddinProgId, mirelo::test::kTestAddinClsid);
    RegisterAddinClass(mirelo::test::kFailingAddinProgId, mirelo::test::kFailingAddinClsid);
    // The server started later inherits this variable, so the test add-in it loads writes the file
    // that Record reads.
    SetEnvironmentVariableW(mirelo::test::kRecordVariable, (dir_ / "record.txt").wstring().c_str());
  }
  void TearDown() override {
    // Passing null deletes the variable rather than setting it empty.
    SetEnvironmentVariableW(mirelo::test::kRecordVariable, nullptr);
    RegDeleteTreeW(HKEY_CURRENT_USER, reinterpret_cast<const wchar_t*>(kAddins.c_str()));
  }

  // Runs the host over a store of its own with `script`; its exit status.
  DWORD RunHost(const std::wstring& version, const std::string& script,
                std::vector<std::wstring> more = {}) {
    mirelo::test::WriteFile(dir_ / "script.txt", script);
    std::vector<std::wstring> arguments{L"--store",   (dir_ / "calendar.mirelo").wstring(),
                                        L"--version", version,
                                        L"--script",  (dir_ / "script.txt").wstring(),
                                        L"--log",     (dir_ / "host.log").wstring()};
    // Extra arguments go after the fixed ones, so a test can append flags without repeating the
    // paths.
    arguments.insert(arguments.end(), more.begin(), more.end());
    return mirelo::test::RunOutlookServer(arguments);
  }
  std::vector<std::string> Record() { return Lines(dir_ / "record.txt"); }
  std::string Log() { return mirelo::test::ReadFile(dir_ / "host.log"); }

  TempDir dir_;
};

}  // namespace mirelo::test
