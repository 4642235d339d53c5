#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>
#include <ocidl.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/variant_values.h"
#include "platform/win32/bstr.h"
#include "platform/win32/com_apartment.h"
#include "platform/win32/com_ptr.h"
#include "platform/win32/com_variant.h"
#include "standins/outlook/com_objects.h"
#include "standins/outlook/command_bar_model.h"
#include "tests/addin/stack_dispatch.h"

// An explorer's command bars as an add-in of Outlook 2000 to 2007 changes them:
// controls added where it asks, found again by id and tag, a popup's own controls,
// and the Click of a pressed button reaching the sink advised on it.
namespace {

using mirelo::addin::MissingValue;
using mirelo::outlook_standin::CommandBarSet;
using platform::ComPtr;
using platform::ComVariant;

ComVariant TextValue(const char16_t* text) { return ComVariant(std::u16string_view(text)); }

std::u16string Text(BSTR text) { return platform::Bstr::TextOf(text); }

// A sink of _CommandBarButtonEvents that counts Click and keeps its Ctrl.
class ClickSink : public mirelo::test::StackDispatch {
 public:
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*,
                                   EXCEPINFO*, UINT*) override {
    // Only DISPID 1 with exactly two arguments counts as a Click; any other call is refused, so a
    // stray event cannot raise the count.
    if (id != 1 || parameters->cArgs != 2) return DISP_E_BADPARAMCOUNT;
    ++clicks;
    // Reset first, so a failed QueryInterface leaves the field null instead of holding the control
    // from an earlier click.
    control.Reset();
    // DISPPARAMS lists arguments last first, so rgvarg[1] is the first argument: the button that
    // was pressed.
    parameters->rgvarg[1].pdispVal->QueryInterface(__uuidof(CommandBarControl), control.PutVoid());
    return S_OK;
  }

  int clicks = 0;
  ComPtr<CommandBarControl> control;
};

class OutlookCommandBars : public ::testing::Test {
 protected:
  // ASSERT in SetUp ends the test when the apartment failed to open, before any COM object is
  // made.
  void SetUp() override {
    ASSERT_HRESULT_SUCCEEDED(apartment_.Status());
    // changes_ counts each notification from the set; AddsAButtonWhereItIsAsked expects exactly
    // one per successful Add.
    set_->WhenChanged([this] { ++changes_; });
    bars_ = mirelo::outlook_standin::MakeCommandBars(set_);
  }

  // Returns an empty pointer if the Standard bar is not found, with the failure already recorded
  // by EXPECT.
  ComPtr<CommandBarControls> StandardControls() {
    ComPtr<CommandBar> standard;
    EXPECT_HRESULT_SUCCEEDED(bars_->Item(TextValue(u"Standard").Get(), standard.Put()));
    ComPtr<CommandBarControls> controls;
    if (standard) {
      EXPECT_HRESULT_SUCCEEDED(standard->get_Controls(controls.Put()));
    }
    return controls;
  }

  // Type 1 is a plain button; Id and Parameter are left missing, Before is passed as given, and
  // Temporary is true. The tests expect such a button to report id 1.
  ComPtr<CommandBarControl> AddButton(CommandBarControls* controls, const VARIANT& before) {
    ComPtr<CommandBarControl> button;
    EXPECT_HRESULT_SUCCEEDED(controls->Add(ComVariant(1).Get(), MissingValue().Get(),
                                           MissingValue().Get(), before,
                                           mirelo::addin::BoolValue(true).Get(), button.Put()));
    return button;
  }

  platform::ComApartment apartment_;
  std::shared_ptr<CommandBarSet> set_ = CommandBarSet::Outlooks();
  int changes_ = 0;
  ComPtr<CommandBars> bars_;
};

// Where an add-in puts its button: before the position it names, or last; a
// position past the end is the end.
TEST_F(OutlookCommandBars, AddsAButtonWhereItIsAsked) {
  const auto controls = StandardControls();
  ASSERT_TRUE(controls);
  long count = 0;
  ASSERT_HRESULT_SUCCEEDED(controls->get_Count(&count));
  struct Case {
    const char* name;
    ComVariant before;
    long index;
  };
  // Each case adds to the same bar, so counts build up: before the fifth gives index 5 and count+1
  // controls. Missing appends at count+2, and 99 clamps to the end at count+3.
  const Case cases[] = {
      {"BeforeTheFifth", ComVariant(5), 5},
      {"Last", MissingValue(), count + 2},
      {"PastTheEnd", ComVariant(99), count + 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto button = AddButton(controls.Get(), c.before.Get());
    ASSERT_TRUE(button);
    long index = 0;
    ASSERT_HRESULT_SUCCEEDED(button->get_Index(&index));
    EXPECT_EQ(index, c.index);
    long id = 0;
    ASSERT_HRESULT_SUCCEEDED(button->get_Id(&id));
    EXPECT_EQ(id, 1);
  }
  EXPECT_EQ(changes_, 3) << "the window is not told of each change";
  ComPtr<CommandBarControl> none;
  // A Before of 0 names no position, so this Add must fail.
  EXPECT_HRESULT_FAILED(controls->Add(ComVariant(1).Get(), MissingValue().Get(),
                                      MissingValue().Get(), ComVariant(0).Get(),
                                      MissingValue().Get(), none.Put()));
}

// FindControl by Outlook's id of a built-in control, and by the tag an add-in gave
// its own; Nothing for what no bar holds.
TEST_F(OutlookCommandBars, FindsControlsByIdAndTag) {
  ComPtr<CommandBarControl> found;
  // Searches by Id alone, with Type, Tag and Visible left missing.
  ASSERT_HRESULT_SUCCEEDED(bars_->FindControl(MissingValue().Get(), ComVariant(478).Get(),
                                              MissingValue().Get(), MissingValue().Get(),
                                              found.Put()));
  ASSERT_TRUE(found);
  platform::Bstr caption;
  ASSERT_HRESULT_SUCCEEDED(found->get_Caption(caption.Put()));
  EXPECT_EQ(Text(caption.Get()), u"Delete");

  const auto button = AddButton(StandardControls().Get(), MissingValue().Get());
  const auto tag = platform::Bstr::FromText(u"Mirelo.Test");
  ASSERT_HRESULT_SUCCEEDED(button->put_Tag(tag.Get()));
  ComPtr<CommandBarControl> tagged;
  ASSERT_HRESULT_SUCCEEDED(bars_->FindControl(MissingValue().Get(), MissingValue().Get(),
                                              TextValue(u"Mirelo.Test").Get(), MissingValue().Get(),
                                              tagged.Put()));
  ASSERT_TRUE(tagged);
  long index = 0;
  ASSERT_HRESULT_SUCCEEDED(tagged->get_Index(&index));
  // The appended button follows the bar's five built-in controls, hence index 6.
  EXPECT_EQ(index, 6);

  ASSERT_HRESULT_SUCCEEDED(button->Delete(MissingValue().Get()));
  ComPtr<CommandBarControl> gone;
  // After Delete the search still succeeds but returns null, Outlook's Nothing, rather than an
  // error.
  ASSERT_HRESULT_SUCCEEDED(bars_->FindControl(MissingValue().Get(), MissingValue().Get(),
                                              TextValue(u"Mirelo.Test").Get(), MissingValue().Get(),
                                              gone.Put()));
  EXPECT_FALSE(gone);
}

// The first menu of the menu bar holds a popup of the add-in's, and the popup its
// entries; a button has no controls of its own.
TEST_F(OutlookCommandBars, APopupHoldsItsOwnControls) {
  ComPtr<CommandBar> menuBar;
  ASSERT_HRESULT_SUCCEEDED(bars_->get_ActiveMenuBar(menuBar.Put()));
  ComPtr<CommandBarControls> menus;
  ASSERT_HRESULT_SUCCEEDED(menuBar->get_Controls(menus.Put()));
  ComPtr<CommandBarControl> file;
  ASSERT_HRESULT_SUCCEEDED(menus->Item(ComVariant(1).Get(), file.Put()));
  ComPtr<CommandBarControls> entries;
  ASSERT_HRESULT_SUCCEEDED(file->get_Controls(entries.Put()));
  ComPtr<CommandBarControl> popup;
  // Type 10 is a popup; Before 3 makes it the File menu's third entry.
  ASSERT_HRESULT_SUCCEEDED(entries->Add(ComVariant(10).Get(), MissingValue().Get(),
                                        MissingValue().Get(), ComVariant(3).Get(),
                                        mirelo::addin::BoolValue(true).Get(), popup.Put()));
  ComPtr<CommandBarControls> inside;
  ASSERT_HRESULT_SUCCEEDED(popup->get_Controls(inside.Put()));
  const auto entry = AddButton(inside.Get(), ComVariant(1).Get());
  long count = 0;
  ASSERT_HRESULT_SUCCEEDED(inside->get_Count(&count));
  EXPECT_EQ(count, 1);
  // The model's vectors are zero-based: controls[0] is the File menu (COM item 1) and controls[2]
  // is the popup inserted at 3. It now holds the one added button.
  EXPECT_EQ(set_->MenuBar()->controls[0]->controls[2]->controls.size(), 1u);

  ComPtr<CommandBarControls> none;
  // A button has no Controls; the call fails and leaves the out pointer null.
  EXPECT_HRESULT_FAILED(entry->get_Controls(none.Put()));
  EXPECT_FALSE(none);
}

// A press raises Click on the sinks of that button only, with the button itself.
TEST_F(OutlookCommandBars, AClickReachesTheButtonsSinks) {
  const auto controls = StandardControls();
  const auto first = AddButton(controls.Get(), MissingValue().Get());
  const auto second = AddButton(controls.Get(), MissingValue().Get());
  ClickSink sink;
  ComPtr<IConnectionPointContainer> container;
  ASSERT_HRESULT_SUCCEEDED(
      first->QueryInterface(IID_IConnectionPointContainer, container.PutVoid()));
  ComPtr<IConnectionPoint> point;
  ASSERT_HRESULT_SUCCEEDED(
      container->FindConnectionPoint(__uuidof(_CommandBarButtonEvents), point.Put()));
  DWORD cookie = 0;
  // The sink lives on the stack, so it is unadvised before the test ends and the event source
  // drops its reference.
  ASSERT_HRESULT_SUCCEEDED(point->Advise(&sink, &cookie));

  // Executing the second button raises Click only on its own sinks, so this sink stays at zero.
  ASSERT_HRESULT_SUCCEEDED(second->Execute());
  EXPECT_EQ(sink.clicks, 0);
  ASSERT_HRESULT_SUCCEEDED(first->Execute());
  EXPECT_EQ(sink.clicks, 1);
  ASSERT_TRUE(sink.control);
  long index = 0;
  ASSERT_HRESULT_SUCCEEDED(sink.control->get_Index(&index));
  // The first button was appended after the five built-ins, so the control passed to Click is the
  // one at index 6.
  EXPECT_EQ(index, 6);
  // Releases the control the sink kept before the sink itself is destroyed.
  sink.control.Reset();
  ASSERT_HRESULT_SUCCEEDED(point->Unadvise(cookie));
}

}  // namespace
