// Localizing real dialogs under Xvfb: captions, layout corrections read back from the
// windows, and a screenshot of a dialog in each shipped language.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/utf.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/lang_files.h"
#include "tests/ui/test_dialog.h"
#include "ui/lang.h"
#include "ui/lang_selection.h"

namespace {

using mirelo::CLang;
using mirelo::LangControl;
using mirelo::test::LogCapture;
using mirelo::test::PathText;
using mirelo::test::TestDialog;
using mirelo::test::VersionBlock;
using mirelo::test::WriteLangFile;

// Each test gets its own temporary folder, a CLang and a TestDialog; members are destroyed in
// reverse order, so the dialog goes before the language and the folder goes last.
class LangDialog : public ::testing::Test {
 protected:
  // Writes test.ini as UTF-16 with the version block and `section`, and loads it with the prefix
  // Mirelo.dll, which is why the tests' sections are named [Mirelo.dll.IDD_TEST].
  void Load(const std::u16string& section) {
    WriteLangFile(dir_ / "test.ini", VersionBlock(u"English", u"EN") + section);
    ASSERT_TRUE(lang_.Load(PathText(dir_ / "test.ini"), u"Mirelo.dll"));
    ASSERT_NE(dialog_.window(), nullptr) << GetLastError();
  }

  mirelo::test::TempDir dir_;
  CLang lang_;
  TestDialog dialog_;
};

// Type, ID, key and flags for five of TestDialog's controls; with flags 0 a missing caption is
// logged, as the caption test below shows.
const LangControl kControls[] = {
    {mirelo::kLangStatic, mirelo::test::kStaticId, u"IDC_STATIC1", 0},
    {mirelo::kLangPushButton, mirelo::test::kButtonId, u"IDC_BUTTON", 0},
    {mirelo::kLangCheckBox, mirelo::test::kCheckId, u"IDC_CHECK", 0},
    {mirelo::kLangEdit, mirelo::test::kEditId, u"IDC_EDIT", 0},
    {mirelo::kLangPushButton, IDOK, u"IDOK", 0},
};

// Offsets are added to a control's rectangle: DLEFT and DTOP move both edges, while DWIDTH and
// DHEIGHT move only the right or bottom edge; a value may be a sum, with spaces after the sign.
// For the button, a top of 30 and a bottom of 50 become 28 and 52: both move by -2, then the
// bottom moves by +4.
TEST_F(LangDialog, OffsetsMoveControlsWithinTheDialog) {
  Load(
      u"[Mirelo.dll.IDD_TEST]\n"
      u"CAPTION=Localized\n"
      u"IDC_STATIC1=Text\n"
      u"IDC_STATIC1.DWIDTH=-20\n"
      u"IDC_BUTTON=Button\n"
      u"IDC_BUTTON.DLEFT=5+5\n"
      u"IDC_BUTTON.DTOP=-2\n"
      u"IDC_BUTTON.DHEIGHT=+ 4\n"
      u"IDC_CHECK=Check\n"
      u"IDC_CHECK.DLEFT=5 5\n"
      u"IDC_EDIT.VISIBLE=0\n"
      u"IDOK=OK\n"
      u"IDOK.VISIBLE=1\n");
  // Read before localizing, so that each expectation below is an offset from them.
  const RECT staticBefore = dialog_.ClientRect(mirelo::test::kStaticId);
  const RECT buttonBefore = dialog_.ClientRect(mirelo::test::kButtonId);
  const RECT checkBefore = dialog_.ClientRect(mirelo::test::kCheckId);

  // Captured around LocalizeDlg alone: the one record expected below is the invalid DLEFT, because
  // IDC_EDIT is an edit box and logs nothing for its missing caption.
  LogCapture log;
  lang_.LocalizeDlg(dialog_.window(), kControls, u"IDD_TEST", 0);

  const RECT staticAfter = dialog_.ClientRect(mirelo::test::kStaticId);
  EXPECT_EQ(staticAfter.left, staticBefore.left);
  EXPECT_EQ(staticAfter.top, staticBefore.top);
  EXPECT_EQ(staticAfter.right, staticBefore.right - 20);
  EXPECT_EQ(staticAfter.bottom, staticBefore.bottom);

  const RECT buttonAfter = dialog_.ClientRect(mirelo::test::kButtonId);
  // "5+5" is summed to 10, so the whole button shifts right by 10.
  EXPECT_EQ(buttonAfter.left, buttonBefore.left + 10);
  EXPECT_EQ(buttonAfter.right, buttonBefore.right + 10);
  EXPECT_EQ(buttonAfter.top, buttonBefore.top - 2);
  EXPECT_EQ(buttonAfter.bottom, buttonBefore.bottom - 2 + 4);

  // "5 5" is no sum: the check box stays, and the value is logged.
  const RECT checkAfter = dialog_.ClientRect(mirelo::test::kCheckId);
  EXPECT_TRUE(EqualRect(&checkAfter, &checkBefore));
  const auto records = log.Records();
  ASSERT_EQ(records.size(), 1u);
  // The message names the full path of the loaded file, then its section and the key.
  EXPECT_EQ(records[0].text, "Invalid value(5 5) for \"" + platform::ToUtf8(lang_.FilePath()) +
                                 "\"::[Mirelo.dll.IDD_TEST]\\IDC_CHECK.DLEFT");

  // VISIBLE hides or shows a control whether or not it has a caption key.
  EXPECT_FALSE(IsWindowVisible(dialog_.Item(mirelo::test::kEditId)));
  EXPECT_TRUE(IsWindowVisible(dialog_.Item(IDOK)));
  EXPECT_EQ(TestDialog::Text(dialog_.window()), L"Localized");
  EXPECT_EQ(TestDialog::Text(dialog_.Item(mirelo::test::kButtonId)), L"Button");
}

// The dialog's own offsets use keys with no control name (".DLEFT") and work in screen
// coordinates; DWIDTH is added to the right edge after the shift, so a window spanning 10 to 210
// ends up spanning 40 to 280.
TEST_F(LangDialog, TheDialogItselfMovesOnTheScreen) {
  Load(u"[Mirelo.dll.IDD_TEST]\nCAPTION=Moved\n.DLEFT=30\n.DTOP=-10\n.DWIDTH=40\n.DHEIGHT=20\n");
  RECT before{};
  GetWindowRect(dialog_.window(), &before);
  lang_.LocalizeDlg(dialog_.window(), {}, u"IDD_TEST", 0);
  RECT after{};
  GetWindowRect(dialog_.window(), &after);
  EXPECT_EQ(after.left, before.left + 30);
  EXPECT_EQ(after.top, before.top - 10);
  EXPECT_EQ(after.right, before.right + 30 + 40);
  EXPECT_EQ(after.bottom, before.bottom - 10 + 20);
}

// A dialog with a parent is moved in its parent's client coordinates, so its place is read back by
// mapping its screen rectangle into the parent; with no DWIDTH its width stays the same.
TEST_F(LangDialog, AChildDialogMovesWithinItsParent) {
  Load(u"[Mirelo.dll.IDD_TEST]\nCAPTION=Page\n.DLEFT=30\n.DTOP=5\n");
  TestDialog page(dialog_.window());
  ASSERT_NE(page.window(), nullptr);
  const auto placement = [&] {
    RECT rect{};
    GetWindowRect(page.window(), &rect);
    MapWindowPoints(nullptr, dialog_.window(), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  };
  const RECT before = placement();
  lang_.LocalizeDlg(page.window(), {}, u"IDD_TEST", 0);
  const RECT after = placement();
  EXPECT_EQ(after.left, before.left + 30);
  EXPECT_EQ(after.top, before.top + 5);
  EXPECT_EQ(after.right - after.left, before.right - before.left);
}

// A destroyed window has no rectangle to read, so DLEFT cannot be applied: LocalizeDlgCtrl leaves
// the window alone and logs one assertion record, whose text is matched verbatim.
TEST_F(LangDialog, AWindowWithoutARectangleIsLeftAndLogged) {
  Load(u"[Mirelo.dll.IDD_TEST]\nIDC_GONE=Gone\nIDC_GONE.DLEFT=10\n");
  HWND gone = CreateWindowW(L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, dialog_.window(), nullptr,
                            nullptr, nullptr);
  DestroyWindow(gone);
  LogCapture log;
  lang_.LocalizeDlgCtrl(dialog_.window(), gone, u"IDD_TEST", u"IDC_GONE", mirelo::kLangStatic, 0);
  const auto records = log.Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].source, "CLang::LocalizeDlgCtrl");
  EXPECT_EQ(records[0].text, "ASSERT failed in line 212");
}

// MULTILINE=1 adds BS_MULTILINE and 0 removes it; the check box starts with the style, which the
// ASSERT_TRUE below confirms before anything changes.
TEST_F(LangDialog, MultiLineSetsAndClearsTheButtonStyle) {
  Load(
      u"[Mirelo.dll.IDD_TEST]\nCAPTION=x\nIDC_BUTTON=b\nIDC_BUTTON.MULTILINE=1\n"
      u"IDC_CHECK=c\nIDC_CHECK.MULTILINE=0\nIDC_STATIC1=s\nIDC_STATIC1.MULTILINE=0\n");
  const auto style = [&](int id) { return GetWindowLongW(dialog_.Item(id), GWL_STYLE); };
  const LONG staticStyle = style(mirelo::test::kStaticId);
  ASSERT_FALSE(style(mirelo::test::kButtonId) & BS_MULTILINE);
  ASSERT_TRUE(style(mirelo::test::kCheckId) & BS_MULTILINE);
  lang_.LocalizeDlg(dialog_.window(), kControls, u"IDD_TEST", 0);
  EXPECT_TRUE(style(mirelo::test::kButtonId) & BS_MULTILINE);
  EXPECT_FALSE(style(mirelo::test::kCheckId) & BS_MULTILINE);
  // Only buttons have the style; a static's bits mean something else.
  EXPECT_EQ(style(mirelo::test::kStaticId), staticStyle);
}

// IDC_STATIC1 has a key with an empty value, so its .CAPTION key is never read; IDC_BUTTON has
// only .CAPTION, which then supplies the text; IDC_CHECK has neither. An empty or missing caption
// still blanks the control, and kLangCaptionOptional only silences the log; edit boxes and the
// reserved kind 2 log nothing. The message names test.ini alone, not its full path.
TEST_F(LangDialog, MissingCaptionsBlankThePlaceholderAndAreLoggedUnlessExempt) {
  Load(
      u"[Mirelo.dll.IDD_TEST]\n"
      u"IDC_STATIC1=\n"
      u"IDC_STATIC1.CAPTION=not consulted\n"
      u"IDC_BUTTON.CAPTION=From CAPTION\n");
  const struct {
    const char* name;
    LangControl control;
    std::wstring text;
    std::string logged;
  } cases[] = {
      {"empty value",
       {mirelo::kLangStatic, mirelo::test::kStaticId, u"IDC_STATIC1", 0},
       L"",
       "CAPTION is empty or not exists for test.ini::Mirelo.dll.IDD_TEST\\IDC_STATIC1"},
      {"empty value, exempt",
       {mirelo::kLangStatic, mirelo::test::kStaticId, u"IDC_STATIC1", mirelo::kLangCaptionOptional},
       L"",
       ""},
      {"the .CAPTION key",
       {mirelo::kLangPushButton, mirelo::test::kButtonId, u"IDC_BUTTON", 0},
       L"From CAPTION",
       ""},
      {"missing",
       {mirelo::kLangCheckBox, mirelo::test::kCheckId, u"IDC_CHECK", 0},
       L"",
       "CAPTION is empty or not exists for test.ini::Mirelo.dll.IDD_TEST\\IDC_CHECK"},
      {"missing, exempt",
       {mirelo::kLangCheckBox, mirelo::test::kCheckId, u"IDC_CHECK", mirelo::kLangCaptionOptional},
       L"",
       ""},
      {"missing, an edit box", {mirelo::kLangEdit, mirelo::test::kEditId, u"IDC_EDIT", 0}, L"", ""},
      {"missing, a reserved kind", {2, mirelo::test::kEditId, u"IDC_EDIT", 0}, L"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The placeholder is written before every case, so a blank text proves the control was written
    // by this case and not left over from the previous one.
    SetWindowTextW(dialog_.Item(c.control.ID), L"placeholder");
    LogCapture log;
    lang_.LocalizeDlgCtrl(dialog_.window(), dialog_.Item(c.control.ID), u"IDD_TEST", c.control.Key,
                          c.control.Type, c.control.Flags);
    EXPECT_EQ(TestDialog::Text(dialog_.Item(c.control.ID)), c.text);
    const auto records = log.Records();
    if (c.logged.empty()) {
      EXPECT_TRUE(records.empty());
    } else {
      ASSERT_EQ(records.size(), 1u);
      EXPECT_EQ(records[0].source, "CLang::LocalizeDlgCtrl");
      EXPECT_EQ(records[0].text, c.logged);
    }
  }

  // The dialog's own caption, with and without the caller's exemption.
  for (const int32_t flags : {0, mirelo::kLangCaptionOptional}) {
    LogCapture log;
    // The section has no CAPTION key, so the dialog's title is blanked either way; the flags
    // passed to LocalizeDlg decide only whether that is logged.
    lang_.LocalizeDlg(dialog_.window(), {}, u"IDD_TEST", flags);
    EXPECT_EQ(TestDialog::Text(dialog_.window()), L"");
    const auto records = log.Records();
    ASSERT_EQ(records.size(), flags ? 0u : 1u);
    if (!flags) {
      EXPECT_EQ(records[0].text,
                "CAPTION is empty or not exists for test.ini::Mirelo.dll.IDD_TEST");
    }
  }
}

// Entries with ID 0, an empty key or a null key each log the same message and are skipped; an ID
// not in the dialog logs its section and key; the valid IDOK entry after them is still localized.
TEST_F(LangDialog, BadTableEntriesAreLoggedAndTheRestIsLocalized) {
  Load(u"[Mirelo.dll.IDD_TEST]\nCAPTION=Dialog\nIDOK=Done\n");
  const LangControl table[] = {
      {mirelo::kLangPushButton, 0, u"IDC_NO_ID", 0},
      {mirelo::kLangPushButton, mirelo::test::kButtonId, u"", 0},
      {mirelo::kLangPushButton, mirelo::test::kButtonId, nullptr, 0},
      {mirelo::kLangPushButton, mirelo::test::kMissingId, u"IDC_MISSING", 0},
      {mirelo::kLangPushButton, IDOK, u"IDOK", 0},
  };
  LogCapture log;
  lang_.LocalizeDlg(dialog_.window(), table, u"IDD_TEST", 0);
  EXPECT_EQ(TestDialog::Text(dialog_.Item(IDOK)), L"Done");
  // Both entries for kButtonId are bad, so the button keeps its earlier text.
  EXPECT_EQ(TestDialog::Text(dialog_.Item(mirelo::test::kButtonId)), L"Button placeholder");
  const auto records = log.Records();
  ASSERT_EQ(records.size(), 4u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(records[i].text, "arControl[i].ID & arControl[i].Key cant be empty");
  }
  EXPECT_EQ(records[3].text, "Control(IDD_TEST\\IDC_MISSING) is not exists in dialog");

  // Without a section nothing is touched.
  LogCapture empty;
  // An empty section name stops LocalizeDlg before it touches any control or the caption, so the
  // "Dialog" set by the first call stays.
  lang_.LocalizeDlg(dialog_.window(), table, u"", 0);
  EXPECT_EQ(TestDialog::Text(dialog_.window()), L"Dialog");
  ASSERT_EQ(empty.Records().size(), 1u);
  EXPECT_EQ(empty.Records()[0].text, "szDlgSection cant be empty");
}

// The screenshots go to the test's folder in the build tree, as PNG files made from
// the X display by xwd and ImageMagick (both installed by tools/bootstrap). Wine
// starts a Unix program without a process handle to wait for, so the picture is
// written under another name and renamed when complete, and the test waits for the
// name.
bool Screenshot(const std::string& file) {
  const std::wstring path(file.begin(), file.end());
  // Z:\bin\sh is the Unix shell, reached through the drive Wine maps to the root; the picture is
  // first written under a .part name so that the wait below never sees half a file.
  std::wstring line = L"Z:\\bin\\sh -c \"xwd -root -silent | convert xwd:- png:'" + path +
                      L".part' && mv '" + path + L".part' '" + path + L"'\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // An old picture is removed first; otherwise the wait below would end at once on the previous
  // run's file.
  std::filesystem::remove(file);
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return false;
  }
  if (process.hProcess) {  // a Windows that started it as its own process
    WaitForSingleObject(process.hProcess, 30000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  // Polls every 100 ms for up to 300 tries, 30 s in all; an empty file counts as a failed picture.
  for (int waited = 0; waited < 300 && !std::filesystem::exists(file); ++waited) Sleep(100);
  return std::filesystem::exists(file) && std::filesystem::file_size(file) > 0;
}

TEST(LangDialogShipped, ADialogInEachShippedLanguage) {
  const std::string folder = MIRELO_SCREENSHOT_DIR;
  std::filesystem::create_directories(folder);
  // IDOK is marked optional, so a missing IDOK key in IDD_VCAL_EXPORT is not logged.
  const LangControl controls[] = {
      {mirelo::kLangPushButton, IDOK, u"IDOK", mirelo::kLangCaptionOptional},
  };
  for (const auto* langid : {u"EN", u"DE"}) {
    SCOPED_TRACE(platform::ToUtf8(langid));
    CLang lang;
    // Loads the shipped file for the language id from the test program's folder, using the shipped
    // file mask and the add-in prefix.
    ASSERT_TRUE(lang.LoadByLang(langid, mirelo::test::ProgramFolder(), mirelo::kLangFileMask,
                                mirelo::kAddinLangPrefix));
    TestDialog dialog;
    ASSERT_NE(dialog.window(), nullptr);
    lang.LocalizeDlg(dialog.window(), controls, u"IDD_VCAL_EXPORT", 0);
    // Until the export page brings its own keys, free strings fill the controls.
    const auto set = [&](int id, const char16_t* key) {
      SetWindowTextW(dialog.Item(id), platform::AsWide(lang.GetText(key)));
    };
    set(mirelo::test::kStaticId, u"IDS_ERR_AFOLDER");
    set(mirelo::test::kButtonId, u"IDS_OL2010_BTN_ABOUT");
    set(mirelo::test::kCheckId, u"IDS_EVENT_LABEL2");
    set(mirelo::test::kEditId, u"IDS_PROGR_EXPORT");
    set(IDOK, u"IDS_YES");
    // The title set by LocalizeDlg must equal the CAPTION that the file gives for IDD_VCAL_EXPORT;
    // the window's wide text is converted to UTF-16 for the comparison.
    EXPECT_EQ(platform::FromWide(TestDialog::Text(dialog.window()).c_str(),
                                 TestDialog::Text(dialog.window()).size()),
              lang.GetText(u"CAPTION", u"IDD_VCAL_EXPORT"));
    dialog.Pump();
    EXPECT_TRUE(Screenshot(folder + "/localized_dialog_" + platform::ToUtf8(langid) + ".png"));
  }
}

}  // namespace
