/*
 * Drives Redemption's objects through IDispatch the way a late-bound client would. The fixture
 * opens a fresh calendar store and installs that store's MapiUtils as the source of items' stored
 * properties for the whole test. Its Appointment helper saves appointments and hands them out as
 * the COM item objects Redemption receives. Two tests make their calls inside a block, so every
 * object is released before ExpectNothingLeftOver compares the live-object count with the
 * fixture's baseline and asks the DLL whether it could unload. The cross-apartment test instead
 * marshals an item to a second thread and reads the written property back through the store.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "addin/late_bound.h"
#include "addin/late_bound_objects.h"
#include "addin/late_bound_redemption_factory.h"
#include "addin/variant_values.h"
#include "com_seam/seam_variant.h"
#include "engine/core/outlook/appointment_item.h"
#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/items.h"
#include "engine/core/outlook/mapi_utils.h"
#include "engine/core/outlook/named_properties.h"
#include "engine/core/outlook/recipients.h"
#include "engine/core/outlook/redemption_factory.h"
#include "engine/core/outlook/safe_appointment_item.h"
#include "platform/unique_handle.h"
#include "platform/win32/com_ptr.h"
#include "standins/outlook/com_objects.h"
#include "standins/outlook/item_property_source.h"
#include "standins/outlook/module_state.h"
#include "store/calendar_store.h"
#include "tests/addin/com_test_support.h"
#include "tests/addin/redemption_dll.h"
#include "tests/support/ole_date_text.h"
#include "tests/support/temp_dir.h"

// Redemption's stand-in as any automation client meets it, beyond what the engines
// call: the item or its MAPIOBJECT, Set and Let for the item, its own refusals, and
// the private interface behind MAPIOBJECT carried between apartments by the type
// library marshaler, as it is between processes.
namespace {

using namespace mirelo::outlook;
using mirelo::addin::DispatchIds;
using mirelo::addin::LateBound;
using mirelo::addin::ObjectKind;
using mirelo::outlook_standin::ItemPropertySource;
using mirelo::outlook_standin::ModuleState;
using mirelo::store::CalendarStore;
using mirelo::test::FailureOf;

// The variant is built from the reference that the ComPtr made by Share gives up through Detach,
// and Attach hands that reference to the returned ComVariant.
platform::ComVariant ObjectValue(IUnknown* object) {
  VARIANT raw;
  VariantInit(&raw);
  raw.vt = VT_UNKNOWN;
  raw.punkVal = platform::ComPtr<IUnknown>::Share(object).Detach();
  return platform::ComVariant::Attach(raw);
}

// Visual Basic's Nothing: an object variant without an object.
platform::ComVariant Nothing() {
  // VariantInit alone leaves VT_EMPTY; setting VT_DISPATCH with a null pointer makes an object
  // argument without an object, which the tests expect to be refused with 80004003.
  VARIANT raw;
  VariantInit(&raw);
  raw.vt = VT_DISPATCH;
  raw.pdispVal = nullptr;
  return platform::ComVariant::Attach(raw);
}

// The result of CoCreateInstance is not checked, so an unregistered ProgID or a failed creation
// returns a null pointer. CLSCTX_INPROC_SERVER loads the registered DLL into this process.
platform::ComPtr<IDispatch> Create(const wchar_t* progId) {
  CLSID clsid;
  platform::ComPtr<IDispatch> object;
  if (SUCCEEDED(CLSIDFromProgID(progId, &clsid))) {
    CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, object.PutVoid());
  }
  return object;
}

class RedemptionObjects : public mirelo::test::WithRedemptionRegistered<::testing::Test> {
 protected:
  // Items give a MAPIOBJECT only while a property source is set. The destructor clears it, so no
  // later test finds this store's MapiUtils.
  RedemptionObjects() { ItemPropertySource::Set(store_->Redemption()->CreateMapiUtils()); }
  ~RedemptionObjects() override { ItemPropertySource::Set(nullptr); }

  // A saved appointment of the store as the Outlook stand-in serves it.
  platform::ComPtr<IDispatch> Appointment(const std::u16string& subject) {
    // The item is saved in the store's default calendar before it is wrapped, so its properties
    // can be read back through the store as well as through the COM object.
    auto item = std::dynamic_pointer_cast<AppointmentItem>(
        store_->DefaultCalendar()->GetItems()->Add(ItemType::Appointment));
    item->SetSubject(subject);
    item->SetBody(subject + u" body");
    item->SetStart(mirelo::test::Date(2010, 6, 7, 10));
    item->Save();
    platform::ComPtr<IDispatch> object;
    mirelo::outlook_standin::MakeAppointmentItem(item).QueryInterface(IID_IDispatch, object);
    return object;
  }

  // Passes only when the module's live-object count is back to the baseline taken at construction
  // and DllCanUnloadNow answers S_OK.
  void ExpectNothingLeftOver() {
    EXPECT_EQ(ModuleState::LiveObjects(), objects_);
    EXPECT_EQ(Dll().CanUnloadNow(), S_OK);
  }

  mirelo::test::ComApartment apartment_;
  mirelo::test::TempDir dir_;
  std::shared_ptr<CalendarStore> store_ = CalendarStore::Open(dir_ / "store.mirelo");
  std::shared_ptr<DispatchIds> ids_ = std::make_shared<DispatchIds>();
  int32_t objects_ = ModuleState::LiveObjects();
};

// MapiUtils takes either the item's MAPIOBJECT or the item itself: a property written through the
// first is read back through the second. Each refusal is compared as its HRESULT in hex followed
// by its message.
TEST_F(RedemptionObjects, TakeAnItemOrItsMapiObjectAndRefuseWhatIsNeither) {
  {
    const LateBound mapi(Create(L"Redemption.MapiUtils"), ObjectKind::MapiUtils, ids_);
    const auto appointment = Appointment(u"Review");
    const LateBound item(appointment, ObjectKind::AppointmentItem, ids_);
    // MAPIOBJECT arrives as a bare IUnknown, not IDispatch, so only a caller that knows the
    // private interface behind it can use it.
    const platform::ComVariant mapiObject = item.Get(u"MAPIOBJECT");
    ASSERT_EQ(mapiObject.Type(), VT_UNKNOWN);

    // The tag is passed as a signed 32-bit integer, the type a variant argument carries it in.
    const int32_t tag = static_cast<int32_t>(kTagSenderName);
    std::vector<platform::ComVariant> write;
    write.push_back(mapiObject);
    write.emplace_back(tag);
    write.emplace_back(std::u16string_view(u"Ann"));
    write.push_back(mirelo::addin::BoolValue(true));
    mapi.Call(u"HrSetOneProp", std::move(write));
    std::vector<platform::ComVariant> read;
    // This read goes through the item rather than its MAPIOBJECT, so both forms must lead to the
    // same stored properties.
    read.push_back(ObjectValue(appointment.Get()));
    read.emplace_back(tag);
    EXPECT_EQ(mirelo::addin::ToText(mapi.Call(u"HrGetOneProp", std::move(read))), u"Ann");

    // FailureOf returns the error text, or "no failure" when nothing throws. Each argument vector
    // is moved into a single call.
    const auto failure = [&](const char16_t* member, std::vector<platform::ComVariant> arguments) {
      return FailureOf([&] { mapi.Call(member, std::move(arguments)); });
    };
    std::vector<platform::ComVariant> nothing;
    nothing.push_back(Nothing());
    nothing.emplace_back(tag);
    EXPECT_EQ(failure(u"HrGetOneProp", std::move(nothing)), "80004003 Invalid pointer");
    std::vector<platform::ComVariant> folder;
    // The item's Parent is its folder, an object but not an item, so it is refused with the
    // message that the item is not of this store.
    folder.push_back(ObjectValue(item.Get(u"Parent").Get().pdispVal));
    folder.emplace_back(tag);
    EXPECT_EQ(failure(u"HrGetOneProp", std::move(folder)),
              "80070057 The item is not of this store");
    std::vector<platform::ComVariant> badSet;
    badSet.push_back(mapiObject);
    // The braced string lacks a GUID's last group, so it must fail as a property set before any
    // name is looked up.
    badSet.emplace_back(std::u16string_view(u"{00062002-0000-0000-C000}"));
    badSet.emplace_back(kLidLabel);
    badSet.push_back(mirelo::addin::BoolValue(false));
    EXPECT_EQ(failure(u"GetIDsFromNames", std::move(badSet)),
              "80070057 The property set is not a GUID");
    std::vector<platform::ComVariant> number;
    number.emplace_back(7);
    // A number where an array is wanted gives 80020005.
    EXPECT_EQ(failure(u"HrArrayToString", std::move(number)), "80020005 Type mismatch");

    // Without a source of stored properties, an item has no MAPIOBJECT to give.
    ItemPropertySource::Set(nullptr);
    EXPECT_EQ(FailureOf([&] { item.Get(u"MAPIOBJECT"); }),
              "80004001 The items' stored properties are not served");
  }
  // This runs after the block, so every LateBound and variant above has been destroyed before
  // counting.
  ExpectNothingLeftOver();
}

// Both a plain put and a raw putref must replace the wrapped item, and a get of Item must give
// back the very pointer that was set.
TEST_F(RedemptionObjects, SafeItemTakesItsItemWithSetOrLetAndGivesItBack) {
  {
    const LateBound safe(Create(L"Redemption.SafeAppointmentItem"), ObjectKind::SafeAppointmentItem,
                         ids_);
    const auto first = Appointment(u"First");
    const auto second = Appointment(u"Second");
    safe.Put(u"Item", ObjectValue(first.Get()));
    EXPECT_EQ(mirelo::addin::ToText(safe.Get(u"Body")), u"First body");

    // Set, as Visual Basic sends it: DISPATCH_PROPERTYPUTREF.
    DISPID id = DISPID_UNKNOWN;
    OLECHAR name[] = L"Item";
    LPOLESTR names[] = {name};
    ASSERT_HRESULT_SUCCEEDED(
        safe.Object().GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id));
    VARIANTARG argument;
    VariantInit(&argument);
    argument.vt = VT_DISPATCH;
    // The argument borrows second's pointer without a reference of its own. Under IDispatch's
    // rules the caller keeps ownership of arguments, and second outlives the call.
    argument.pdispVal = second.Get();
    // A property put or putref passes its value as the named argument DISPID_PROPERTYPUT. Invoke
    // is called by hand so that the call is a putref rather than the put that Put makes.
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{&argument, &put, 1, 1};
    ASSERT_HRESULT_SUCCEEDED(safe.Object().Invoke(id, IID_NULL, LOCALE_USER_DEFAULT,
                                                  DISPATCH_PROPERTYPUTREF, &parameters, nullptr,
                                                  nullptr, nullptr));
    EXPECT_EQ(mirelo::addin::ToText(safe.Get(u"Body")), u"Second body");
    // Comparing raw pointers checks that the getter returns the object itself, not another wrapper
    // around it.
    EXPECT_EQ(mirelo::addin::ToObject(safe.Get(u"Item")).Get(), second.Get());

    // A refused item leaves the one set before.
    EXPECT_EQ(FailureOf([&] { safe.Put(u"Item", Nothing()); }), "80004003 Invalid pointer");
    EXPECT_EQ(mirelo::addin::ToText(safe.Get(u"Body")), u"Second body");

    // The type information is Redemption's interface, dual as theirs.
    platform::ComPtr<ITypeInfo> info;
    // IDispatch::GetTypeInfo takes index 0.
    ASSERT_HRESULT_SUCCEEDED(safe.Object().GetTypeInfo(0, LOCALE_USER_DEFAULT, info.Put()));
    TYPEATTR* attributes = nullptr;
    ASSERT_HRESULT_SUCCEEDED(info->GetTypeAttr(&attributes));
    // The same IID is in the registration test's list of interfaces that the type library must
    // register for marshaling.
    const IID expected = {
        0x35EFAD55, 0x134A, 0x47BF, {0x91, 0x2A, 0x44, 0xA9, 0xD9, 0xFD, 0x55, 0x6F}};
    EXPECT_TRUE(IsEqualIID(attributes->guid, expected));
    // Dual means the same members are reached through the vtable as well as through Invoke.
    EXPECT_TRUE(attributes->wTypeFlags & TYPEFLAG_FDUAL);
    // Reached even when an EXPECT above fails, because EXPECT does not return; the ASSERT before
    // returns only when no attributes were given.
    info->ReleaseTypeAttr(attributes);
  }
  ExpectNothingLeftOver();
}

// The appointment lives in this test's apartment; another apartment reaches it only
// through proxies: Outlook's item by IDispatch, and its MAPIOBJECT by the private
// interface, which only the registered type library lets the marshaler carry. A
// process boundary needs nothing more.
TEST_F(RedemptionObjects, ThePrivateInterfaceCrossesApartments) {
  // Marshaled here, in the owning apartment. The other thread's CoGetInterfaceAndReleaseStream
  // unmarshals it and releases the stream, so the stream is used once.
  const auto appointment = Appointment(u"Elsewhere");
  IStream* stream = nullptr;
  ASSERT_HRESULT_SUCCEEDED(
      CoMarshalInterThreadInterfaceInStream(IID_IDispatch, appointment.Get(), &stream));

  std::string seen;
  std::string failure = "no failure";
  // Manual-reset and initially unset; it is set when the thread ends, by whatever path it ends.
  const platform::UniqueKernelHandle done(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  ASSERT_TRUE(done);
  std::thread other([&] {
    // Its destructor sets the event even on the early return. It is declared before the thread's
    // apartment and proxy, so it runs last, after both are released.
    struct Signal {
      HANDLE event;
      ~Signal() { SetEvent(event); }
    } signal{done.Get()};
    mirelo::test::ComApartment apartment;
    platform::ComPtr<IDispatch> proxy;
    if (FAILED(CoGetInterfaceAndReleaseStream(stream, IID_IDispatch, proxy.PutVoid()))) {
      failure = "the item did not cross";
      return;
    }
    // Everything goes through late binding over the proxy: the label's named-property id is looked
    // up, the label set to 5, then a safe item wraps the same proxy and reads the label, body and
    // recipient count. Those calls go back to the owning apartment.
    failure = FailureOf([&] {
      auto item = mirelo::addin::LateBoundAppointmentItem(proxy, std::make_shared<DispatchIds>());
      auto redemption = mirelo::addin::MakeLateBoundRedemptionFactory();
      const auto mapiObject = redemption->CreateMapiUtils();
      const auto safeObject = redemption->CreateSafeAppointmentItem();
      auto& mapi = Require(mapiObject);
      auto& safe = Require(safeObject);
      // WithType gives the looked-up id the long property type, so the tag can be written and read
      // as a long.
      const PropertyTag label =
          WithType(mapi.GetIDsFromNames(item, kPsetidAppointment, kLidLabel, false), kPtLong);
      mapi.HrSetOneProp(item, label, Variant::Long(5), true);
      safe.SetItem(item);
      seen = std::to_string(safe.Fields(label).AsLong()) + " " + platform::ToUtf8(safe.Body()) +
             " " + std::to_string(safe.Recipients()->Count());
    });
  });
  // This apartment serves the calls that come back to it while it waits.
  HANDLE event = done.Get();
  DWORD index = 0;
  // Joining at once would block this apartment without serving the calls the proxies send back, so
  // the thread could never finish; join comes only after the event shows it has.
  CoWaitForMultipleHandles(0, INFINITE, 1, &event, &index);
  other.join();

  EXPECT_EQ(failure, "no failure");
  // Worked value: label 5, body "Elsewhere body" from Appointment, and no recipients added, giving
  // "5 Elsewhere body 0".
  EXPECT_EQ(seen, "5 Elsewhere body 0");
  // Read back through the store's own MapiUtils rather than the DLL's, showing that the value set
  // from the other apartment reached the store. Item(1) is the only appointment in this fresh
  // store.
  auto mapi = store_->Redemption()->CreateMapiUtils();
  auto item = store_->DefaultCalendar()->GetItems()->Item(1);
  EXPECT_EQ(mapi->HrGetOneProp(
                item, WithType(mapi->GetIDsFromNames(item, kPsetidAppointment, kLidLabel, false),
                               kPtLong)),
            Variant::Long(5));
}

}  // namespace
