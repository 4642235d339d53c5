#pragma once

#include <windows.h>

// The test add-in's classes and how the tests reach what it records. Shared by the
// DLL and the tests that register and load it.
namespace mirelo::test {

// Connects and records every call.
inline constexpr const wchar_t* kTestAddinProgId = L"Mirelo.TestAddin";
// {3F1A7C58-2B64-4D0E-9C21-7A5B8E6D4F13}
inline constexpr CLSID kTestAddinClsid = {
    0x3f1a7c58, 0x2b64, 0x4d0e, {0x9c, 0x21, 0x7a, 0x5b, 0x8e, 0x6d, 0x4f, 0x13}};

// Refuses OnConnection with E_FAIL, as an add-in whose start fails does.
inline constexpr const wchar_t* kFailingAddinProgId = L"Mirelo.TestAddin.Failing";
// {9B2E4D71-6C08-4A3F-B5E2-1D7C9A0F8E64}
inline constexpr CLSID kFailingAddinClsid = {
    0x9b2e4d71, 0x6c08, 0x4a3f, {0xb5, 0xe2, 0x1d, 0x7c, 0x9a, 0x0f, 0x8e, 0x64}};

// The file the add-in appends its records to, one line a call or an event, named
// by this variable of the host's environment.
inline constexpr const wchar_t* kRecordVariable = L"MIRELO_TEST_ADDIN_RECORD";

// When the host's environment has this variable, each click opens a dialog with
// an edit control (kQuestionEdit) and OK and Cancel, and records the answer.
inline constexpr const wchar_t* kAskVariable = L"MIRELO_TEST_ADDIN_ASK";
inline constexpr const wchar_t* kQuestionTitle = L"Mirelo Test Question";
inline constexpr int kQuestionEdit = 100;

}  // namespace mirelo::test
