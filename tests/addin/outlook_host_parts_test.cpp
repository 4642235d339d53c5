/*
 * Tests the host's two text readers: ParseRibbonMarkup, which turns an add-in's ribbon XML into a
 * tree of RibbonElement nodes, and ParseScript, which splits a script into actions with their
 * source line numbers. Both reject malformed input by throwing std::runtime_error.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/utf.h"
#include "platform/win32/com_apartment.h"
#include "standins/outlook/host/ribbon_markup.h"
#include "standins/outlook/host/script.h"

// The host's readers of what others give it: an add-in's ribbon markup and a
// test's script.
namespace {

using mirelo::outlook_host::ParseRibbonMarkup;
using mirelo::outlook_host::ParseScript;
using mirelo::outlook_host::RibbonElement;

// Converts to UTF-8 so the results can be compared with plain string literals and printed readably
// on failure.
std::string Utf8(const std::u16string& text) { return platform::ToUtf8(text); }

// Our add-in's markup, in the shape it has: a qualified tab shared by name, a group
// with two buttons and a menu of two more.
constexpr const char16_t* kMarkup =
    u"<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    u"<customUI xmlns=\"http://schemas.microsoft.com/office/2006/01/customui\" "
    u"xmlns:x=\"Corvane.Connect\" onLoad=\"RibbonUI_OnLoad\">"
    u"<ribbon><tabs><tab idQ=\"x:Tavrin.ExportImport.tab\" label=\"Mirelo &amp; more\">"
    u"<group id=\"Tavrin.Mirelo.grp\" getLabel=\"Control_GetLabel\">"
    u"<button id=\"Tavrin.Mirelo.btnExportA\" onAction=\"Button_OnAction\" size=\"large\"/>"
    u"<button id=\"Tavrin.Mirelo.btnImportA\" onAction=\"Button_OnAction\" size=\"large\"/>"
    u"<menu id=\"Tavrin.Mirelo.mnuAbout\" imageMso=\"Info\">"
    u"<button id=\"Tavrin.Mirelo.btnHelp\"/><button id=\"Tavrin.Mirelo.btnAbout\"/>"
    u"</menu></group></tab></tabs></ribbon></customUI>";

TEST(RibbonMarkup, ReadsTheTreeOfAnAddinsRibbon) {
  // Each ribbon test holds a COM apartment while it parses.
  const platform::ComApartment apartment;
  const RibbonElement root = ParseRibbonMarkup(kMarkup);
  EXPECT_EQ(Utf8(root.name), "customUI");
  EXPECT_EQ(Utf8(root.Attribute(u"onLoad")), "RibbonUI_OnLoad");
  ASSERT_EQ(root.children.size(), 1u);
  // Walks customUI, then ribbon, then tabs, reaching the single tab.
  const auto& tab = root.children[0].children.at(0).children.at(0);
  EXPECT_EQ(Utf8(tab.Id()), "Tavrin.ExportImport.tab") << "the qualified id without its prefix";
  // The escaped `&amp;` in the markup is read back as a plain ampersand.
  EXPECT_EQ(Utf8(tab.Attribute(u"label")), "Mirelo & more");
  const auto& group = tab.children.at(0);
  EXPECT_EQ(Utf8(group.Attribute(u"getLabel")), "Control_GetLabel");
  std::vector<std::string> ids;
  for (const auto& control : group.children) ids.push_back(Utf8(control.Id()));
  EXPECT_EQ(ids, (std::vector<std::string>{"Tavrin.Mirelo.btnExportA", "Tavrin.Mirelo.btnImportA",
                                           "Tavrin.Mirelo.mnuAbout"}));
  // The menu's two buttons are its own children, not the group's, which lists only three controls.
  EXPECT_EQ(group.children[2].children.size(), 2u);
  EXPECT_EQ(Utf8(group.children[2].children[1].Id()), "Tavrin.Mirelo.btnAbout");
}

TEST(RibbonMarkup, RefusesWhatIsNotWellFormed) {
  const platform::ComApartment apartment;
  for (const char16_t* markup : {u"", u"<customUI><ribbon></customUI>", u"<a/><b/>",
                                 u"<!DOCTYPE x [<!ENTITY e \"e\">]><customUI/>"}) {
    SCOPED_TRACE(Utf8(markup));
    EXPECT_THROW(ParseRibbonMarkup(markup), std::runtime_error);
  }
}

TEST(HostScript, ReadsOneActionALine) {
  const auto actions = ParseScript(
      "# set up\n"
      "\n"
      "explorer\r\n"
      "  press \"Import / Export\"   now\n"
      "screenshot \"C:\\\\shots\\\\one.bmp\"\n");
  ASSERT_EQ(actions.size(), 3u);
  EXPECT_EQ(actions[0].line, 3u);
  EXPECT_EQ(Utf8(actions[0].verb), "explorer");
  EXPECT_TRUE(actions[0].arguments.empty());
  EXPECT_EQ(actions[1].line, 4u);
  ASSERT_EQ(actions[1].arguments.size(), 2u);
  EXPECT_EQ(Utf8(actions[1].arguments[0]), "Import / Export");
  EXPECT_EQ(Utf8(actions[1].arguments[1]), "now");
  // The C++ literal puts two backslashes in the script text, and the argument keeps both, showing
  // that backslashes inside quotes are not unescaped.
  EXPECT_EQ(Utf8(actions[2].arguments.at(0)), "C:\\\\shots\\\\one.bmp");
  // A quote left open at the end of its line makes the whole script fail rather than being
  // skipped.
  EXPECT_THROW(ParseScript("press \"unclosed\n"), std::runtime_error);
}

}  // namespace
