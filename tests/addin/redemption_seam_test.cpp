#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>

#include <functional>
#include <memory>
#include <string>

#include "addin/late_bound_outlook.h"
#include "addin/late_bound_redemption_factory.h"
#include "engine/core/outlook/appointment_item.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/items.h"
#include "engine/core/outlook/mapi_utils.h"
#include "engine/core/outlook/name_space.h"
#include "engine/core/outlook/named_properties.h"
#include "engine/core/outlook/recipient.h"
#include "engine/core/outlook/recipients.h"
#include "engine/core/outlook/recurrence_pattern.h"
#include "engine/core/outlook/redemption_factory.h"
#include "engine/core/outlook/safe_appointment_item.h"
#include "platform/utf.h"
#include "standins/outlook/com_objects.h"
#include "standins/outlook/item_property_source.h"
#include "standins/outlook/module_state.h"
#include "store/calendar_store.h"
#include "tests/addin/com_test_support.h"
#include "tests/addin/redemption_dll.h"
#include "tests/support/ole_date_text.h"
#include "tests/support/temp_dir.h"

// Redemption's two objects as the engines use them, run against the store's own
// objects and against the late-bound ones, which reach Redemption's stand-in by
// ProgID and through it the store behind the Outlook stand-in's COM objects: both
// must see and leave the same.
namespace {

using namespace mirelo::outlook;
using mirelo::outlook_standin::ItemPropertySource;
using mirelo::outlook_standin::ModuleState;
using mirelo::store::CalendarStore;

// The parameter of every test; INSTANTIATE_TEST_SUITE_P at the end names the two runs "Direct" and
// "LateBoundOverCom".
enum class Seam { Direct, LateBound };

// Item 1 of the store's default calendar, cast to an appointment, or null if it is another kind.
// Every test that reads through it has created exactly one item, so this is that item.
std::shared_ptr<AppointmentItem> FirstItem(CalendarStore& store) {
  return std::dynamic_pointer_cast<AppointmentItem>(store.DefaultCalendar()->GetItems()->Item(1));
}

class RedemptionSeam
    : public mirelo::test::WithRedemptionRegistered<::testing::TestWithParam<Seam>> {
 protected:
  // Runs after the member initialisers, so `store_` is open and `objects_` already holds the
  // baseline count. GetParam is valid here, so the seam is chosen before SetUp.
  RedemptionSeam() {
    ItemPropertySource::Set(store_->Redemption()->CreateMapiUtils());
    platform::ComPtr<IUnknown> application;
    EXPECT_HRESULT_SUCCEEDED(
        mirelo::outlook_standin::MakeApplication(store_->Application(), u"14.0.4760.1000")
            .QueryInterface(IID_IUnknown, application));
    auto overCom = mirelo::addin::LateBoundApplication(application);
    // Each seam puts one implementation under test and the other in `other_`, so
    // FailuresAreTheStoresComErrors can make an item the objects under test do not own.
    if (GetParam() == Seam::Direct) {
      application_ = store_->Application();
      other_ = overCom;
      redemption_ = store_->Redemption();
    } else {
      application_ = overCom;
      other_ = store_->Application();
      redemption_ = mirelo::addin::MakeLateBoundRedemptionFactory();
    }
    // Both objects come from the chosen factory; SetUp fails the test at once if either is null.
    mapi_ = redemption_->CreateMapiUtils();
    safe_ = redemption_->CreateSafeAppointmentItem();
  }

  // The checks sit here, not in the constructor, so that a null object ends the test with a fatal
  // failure before any test body runs.
  void SetUp() override {
    ASSERT_TRUE(mapi_);
    ASSERT_TRUE(safe_);
  }

  // Whatever the seam took, it gave back: no object of either stand-in is left.
  void TearDown() override {
    // The Redemption objects go first, then their factory, then both applications. Only after that
    // can the live object count be compared.
    mapi_.reset();
    safe_.reset();
    redemption_.reset();
    application_.reset();
    other_.reset();
    // `objects_` was read after `store_` opened, and `store_` is still alive here. So this
    // compares against the objects the store itself holds, and any surplus is something a seam
    // kept.
    EXPECT_EQ(ModuleState::LiveObjects(), objects_);
    EXPECT_EQ(Dll().CanUnloadNow(), S_OK);
    // Clears the source set in the constructor, so no later test reaches this store's MapiUtils.
    ItemPropertySource::Set(nullptr);
  }

  // Adds the item through the namespace's default calendar folder, gives it a start and a duration
  // of 30, and saves it, so a store reopened from the file already sees it.
  std::shared_ptr<AppointmentItem> NewAppointment(Application& application,
                                                  const std::u16string& subject) {
    auto item = std::dynamic_pointer_cast<AppointmentItem>(application.GetNamespace()
                                                               ->GetDefaultFolder(kFolderCalendar)
                                                               ->GetItems()
                                                               ->Add(ItemType::Appointment));
    item->SetSubject(subject);
    item->SetStart(mirelo::test::Date(2010, 6, 7, 10));
    item->SetDuration(30);
    item->Save();
    return item;
  }

  // The property as the store keeps it on disk, read through a store opened afresh.
  Variant Stored(PropertyTag tag) {
    // A second store object on the same file. It shows only what has been saved, and it reads
    // through that store's own direct MapiUtils whatever the seam.
    auto store = CalendarStore::Open(file_);
    return store->Redemption()->CreateMapiUtils()->HrGetOneProp(FirstItem(*store), tag);
  }

  // Declared first, so the apartment exists before anything else is made and is destroyed after
  // everything else.
  mirelo::test::ComApartment apartment_;
  mirelo::test::TempDir dir_;
  // Depends on `dir_`, which is declared before it; `store_` and `Stored` both open this one file.
  std::filesystem::path file_ = dir_ / "store.mirelo";
  std::shared_ptr<CalendarStore> store_ = CalendarStore::Open(file_);
  // Read after `store_` is initialised, so the objects the store made at opening are part of the
  // baseline.
  int32_t objects_ = ModuleState::LiveObjects();
  std::shared_ptr<Application> application_;  // the implementation under test
  std::shared_ptr<Application> other_;        // the other one, over the same store
  std::shared_ptr<RedemptionFactory> redemption_;
  std::shared_ptr<MapiUtils> mapi_;
  std::shared_ptr<SafeAppointmentItem> safe_;
};

TEST_P(RedemptionSeam, NamedPropertiesAreCreatedOnlyWhenAsked) {
  auto item = NewAppointment(*application_, u"Review");
  // Label is a name the store already knows, so a look-up without create gives a tag in the named
  // range, at or above 0x80000000, with an unspecified type.
  const PropertyTag label = mapi_->GetIDsFromNames(item, kPsetidAppointment, kLidLabel, false);
  EXPECT_GE(label, 0x80000000u);
  EXPECT_EQ(TagType(label), kPtUnspecified);
  safe_->SetItem(item);
  // The safe item gives the same tag for the same name as MapiUtils.
  EXPECT_EQ(safe_->GetIDsFromNames(kPsetidAppointment, kLidLabel), label);

  // An unknown name looked up without create gives 0 from both objects and creates nothing.
  EXPECT_EQ(mapi_->GetIDsFromNames(item, kPsetidMeeting, 0x7777, false), 0u);
  EXPECT_EQ(safe_->GetIDsFromNames(kPsetidMeeting, 0x7777), 0u);
  // With create set, the name gets a new named tag different from Label's. Asking again, with or
  // without create, returns that same tag.
  const PropertyTag created = mapi_->GetIDsFromNames(item, kPsetidMeeting, 0x7777, true);
  EXPECT_GE(created, 0x80000000u);
  EXPECT_EQ(TagType(created), kPtUnspecified);
  EXPECT_NE(created, label);
  EXPECT_EQ(mapi_->GetIDsFromNames(item, kPsetidMeeting, 0x7777, true), created);
  EXPECT_EQ(mapi_->GetIDsFromNames(item, kPsetidMeeting, 0x7777, false), created);
  EXPECT_EQ(safe_->GetIDsFromNames(kPsetidMeeting, 0x7777), created);

  // The created name is still there in a store opened afresh, although the item was not saved
  // after the look-up.
  auto reopened = CalendarStore::Open(file_);
  EXPECT_EQ(reopened->Redemption()->CreateMapiUtils()->GetIDsFromNames(
                FirstItem(*reopened), kPsetidMeeting, 0x7777, false),
            created);
}

// A property written by tag, fixed or named (created on first use).
struct FieldCase {
  const char* name;
  // If nonzero, this tag is used as is and `set`, `lid` and `type` are ignored. If zero, the tag
  // comes from GetIDsFromNames with create set, and `type` is put into it.
  PropertyTag fixedTag;
  Guid set;
  int32_t lid;
  // The property type that WithType writes into the looked-up tag.
  uint16_t type;
  Variant value;
};

// Covers text beyond Latin-1, a negative long, a boolean, a date, Unicode text, binary data with
// embedded zeros and high bytes, and empty binary data. The byte value is built with an explicit
// length of 6 so that its embedded zeros are kept.
const FieldCase kFields[] = {
    {"SenderAddress", kTagSenderEmailAddress, {}, 0, 0, Variant::Text(u"organizer@example.com")},
    {"SenderNameBeyondLatin1", kTagSenderName, {}, 0, 0, Variant::Text(u"Οργανωτής ☕")},
    {"Label", 0, kPsetidAppointment, kLidLabel, kPtLong, Variant::Long(7)},
    {"NegativeNumber", 0, kPsetidMeeting, 0x7801, kPtLong, Variant::Long(-5)},
    {"Flag", 0, kPsetidMeeting, 0x7802, kPtBoolean, Variant::Bool(true)},
    {"Date", 0, kPsetidMeeting, 0x7803, kPtSysTime, Variant::Date(40241.5)},
    {"ZoneDescription", 0, kPsetidAppointment, kLidTimeZoneDescription, kPtUnicode,
     Variant::Text(u"(UTC+01:00) Amsterdam, Berlin")},
    {"BytesWithZerosAndHighBits", 0, kPsetidAppointment, kLidTimeZoneStruct, kPtBinary,
     Variant::Bytes(std::string("\x00\x01\x7F\x80\xFF\x00", 6) + std::string(42, '\xC4'))},
    {"NoBytes", 0, kPsetidMeeting, kLidGlobalObjectId, kPtBinary, Variant::Bytes("")},
};

TEST_P(RedemptionSeam, FieldsWrittenByTagReachTheStoreAndReadBack) {
  auto item = NewAppointment(*application_, u"Fields");
  // The item is set on the safe object before any write, so the reads through `safe_` below see
  // its current state.
  safe_->SetItem(item);
  for (const auto& c : kFields) {
    SCOPED_TRACE(c.name);
    // Named tags are created on first use and then given the case's type.
    const PropertyTag tag =
        c.fixedTag ? c.fixedTag
                   : WithType(mapi_->GetIDsFromNames(item, c.set, c.lid, true), c.type);
    // The last argument saves, so the value reaches the file as well as the item.
    mapi_->HrSetOneProp(item, tag, c.value, true);
    // Three readers must agree: MapiUtils, the safe item, and a store reopened from the file.
    EXPECT_EQ(mapi_->HrGetOneProp(item, tag), c.value);
    EXPECT_EQ(safe_->Fields(tag), c.value);
    EXPECT_EQ(Stored(tag), c.value);
    // Asked for without a type, the value comes as it is held; with another, not at all.
    EXPECT_EQ(mapi_->HrGetOneProp(item, WithType(tag, kPtUnspecified)), c.value);
    // Any type other than the tag's own: Binary for longs, Long for everything else. For example,
    // Label (Long) is asked for as Binary, and SenderAddress is asked for as Long.
    const uint16_t otherType = TagType(tag) == kPtLong ? kPtBinary : kPtLong;
    EXPECT_TRUE(safe_->Fields(WithType(tag, otherType)).IsEmpty());

    // An empty value removes the property.
    mapi_->HrSetOneProp(item, tag, Variant(), true);
    EXPECT_TRUE(mapi_->HrGetOneProp(item, tag).IsEmpty());
    EXPECT_TRUE(Stored(tag).IsEmpty());
  }
}

TEST_P(RedemptionSeam, AWriteWithoutSaveWaitsForTheItemsSave) {
  auto item = NewAppointment(*application_, u"Unsaved");
  // Save set to false: the value is held on the item, MapiUtils reads it back, but the item is
  // left unsaved and the file does not have it yet.
  mapi_->HrSetOneProp(item, kTagSenderName, Variant::Text(u"Ann"), false);
  EXPECT_EQ(mapi_->HrGetOneProp(item, kTagSenderName), Variant::Text(u"Ann"));
  EXPECT_FALSE(item->Saved());
  EXPECT_TRUE(Stored(kTagSenderName).IsEmpty());
  // Only the item's own Save writes it to the file.
  item->Save();
  EXPECT_EQ(Stored(kTagSenderName), Variant::Text(u"Ann"));
}

// One line per recipient, "type name <address>", in index order from 1. For example, a recipient
// of type 2 gives a line that starts with "2 ".
std::string DescribeRecipients(mirelo::outlook::Recipients& recipients) {
  std::string seen;
  for (int32_t i = 1; i <= recipients.Count(); ++i) {
    auto recipient = recipients.Item(i);
    seen += std::to_string(recipient->Type()) + " " + platform::ToUtf8(recipient->Name()) + " <" +
            platform::ToUtf8(recipient->Address()) + ">\n";
  }
  return seen;
}

TEST_P(RedemptionSeam, SafeItemReadsBodyAndRecipientsOfTheItemSetLast) {
  auto first = NewAppointment(*application_, u"Meeting");
  first->SetBody(u"Agenda: ☕\r\nThen the budget.");
  first->GetRecipients()->Add(u"Ann Smith <ann@example.com>");
  first->GetRecipients()->Add(u"bob@example.com")->SetType(2);
  first->Save();
  auto second = NewAppointment(*application_, u"Alone");
  second->SetBody(u"Nobody else.");
  second->Save();

  safe_->SetItem(first);
  EXPECT_EQ(safe_->Body(), u"Agenda: ☕\r\nThen the budget.");
  const std::string recipients = DescribeRecipients(*safe_->Recipients());
  // The safe item must list the same recipients, with the same types, names and addresses, as the
  // item itself.
  EXPECT_EQ(recipients, DescribeRecipients(*first->GetRecipients()));
  EXPECT_NE(recipients.find("2 "), std::string::npos);

  // Setting another item replaces the first: nothing of the first item's body or recipients
  // remains.
  safe_->SetItem(second);
  EXPECT_EQ(safe_->Body(), u"Nobody else.");
  EXPECT_EQ(safe_->Recipients()->Count(), 0);
}

// An occurrence changed on its own has a body of its own; the others show the
// series'.
TEST_P(RedemptionSeam, SafeItemReadsAnOccurrencesOwnBody) {
  auto master = NewAppointment(*application_, u"Standup");
  master->SetBody(u"Every week.");
  master->GetRecurrencePattern()->SetOccurrences(3);
  master->Save();
  // Start is an OLE date counted in days, so +7 and +14 are one and two weeks after the first
  // occurrence.
  const double second = master->Start() + 7;
  auto changed = master->GetRecurrencePattern()->GetOccurrence(second);
  changed->SetBody(u"Only this time: in room 4.");
  changed->Save();

  // The occurrence is fetched afresh from the pattern rather than reusing `changed`, so its body
  // must come from what was saved.
  safe_->SetItem(master->GetRecurrencePattern()->GetOccurrence(second));
  EXPECT_EQ(safe_->Body(), u"Only this time: in room 4.");
  // This occurrence was never changed, so it shows the master's body.
  safe_->SetItem(master->GetRecurrencePattern()->GetOccurrence(master->Start() + 14));
  EXPECT_EQ(safe_->Body(), u"Every week.");
}

// Across processes every look-up of a member by name is a round trip: once the
// first item has been read, the next is read without one.
TEST_P(RedemptionSeam, NoMemberIsLookedUpByNameForEachItem) {
  auto first = NewAppointment(*application_, u"First");
  auto second = NewAppointment(*application_, u"Second");
  const auto read = [&](const std::shared_ptr<AppointmentItem>& item) {
    // Label is known to the store, so no create is needed. The tag is given Long for the value
    // written below.
    const PropertyTag label =
        WithType(mapi_->GetIDsFromNames(item, kPsetidAppointment, kLidLabel, false), kPtLong);
    mapi_->HrSetOneProp(item, label, Variant::Long(3), true);
    safe_->SetItem(item);
    // Items made by NewAppointment have no body, which is why both reads give "3 " with nothing
    // after the space.
    return std::to_string(safe_->Fields(label).AsLong()) + " " + platform::ToUtf8(safe_->Body());
  };
  EXPECT_EQ(read(first), "3 ");
  // The count is taken after the first item has been read, so any name look-ups made once are
  // excluded. The second read must add none.
  const int32_t lookups = ModuleState::NameLookups();
  EXPECT_EQ(read(second), "3 ");
  EXPECT_EQ(ModuleState::NameLookups(), lookups);
}

struct TextCase {
  const char* name;
  std::u16string text;
  std::string bytes;
  std::u16string hex;  // the bytes' text, as HrArrayToString gives it back
};

// Text of even length in hex digits, of either case, becomes those bytes. Other text, of odd
// length or with other characters, becomes its UTF-8 bytes. HrArrayToString always gives
// upper-case hex, so "00ff7f" comes back as "00FF7F" and "ABC" comes back as "414243". Empty text
// gives no bytes.
const TextCase kTexts[] = {
    {"GlobalObjectId", u"040000008200E00074C5B7101A82E008",
     std::string("\x04\x00\x00\x00\x82\x00\xE0\x00\x74\xC5\xB7\x10\x1A\x82\xE0\x08", 16),
     u"040000008200E00074C5B7101A82E008"},
    {"LowerCaseHex", u"00ff7f", std::string("\x00\xFF\x7F", 3), u"00FF7F"},
    {"OddLengthIsText", u"ABC", "ABC", u"414243"},
    {"OtherTextIsUtf8", u"uid-ü@example.com", "uid-\xC3\xBC@example.com",
     u"7569642DC3BC406578616D706C652E636F6D"},
    {"Nothing", u"", "", u""},
};

TEST_P(RedemptionSeam, ByteArraysTurnIntoTextAndBack) {
  for (const auto& c : kTexts) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(mapi_->HrStringToArray(c.text), Variant::Bytes(c.bytes));
    // Each case is checked in both directions: text to bytes, and bytes to hex.
    EXPECT_EQ(mapi_->HrArrayToString(Variant::Bytes(c.bytes)), c.hex);
  }
}

// A call that fails, given the objects under test, an item of theirs and one of the
// other implementation.
struct FailureCase {
  const char* name;
  std::function<void(MapiUtils&, SafeAppointmentItem&, const std::shared_ptr<AppointmentItem>&,
                     const std::shared_ptr<AppointmentItem>&)>
      call;
  // The text FailureOf gives for the thrown error: the HRESULT in hex, a space, then the message.
  std::string failure;
};

// Each lambda ignores the arguments its case does not use. The safe item's calls fail with E_FAIL
// before SetItem, a null item fails with E_POINTER, and a foreign item or an ill-fitting value
// fails with E_INVALIDARG.
const FailureCase kFailures[] = {
    {"SafeItemFieldsBeforeAnItem",
     [](MapiUtils&, SafeAppointmentItem& safe, auto&, auto&) { safe.Fields(kTagSenderName); },
     "80004005 Item property has not been set"},
    {"SafeItemBodyBeforeAnItem",
     [](MapiUtils&, SafeAppointmentItem& safe, auto&, auto&) { safe.Body(); },
     "80004005 Item property has not been set"},
    {"SafeItemRecipientsBeforeAnItem",
     [](MapiUtils&, SafeAppointmentItem& safe, auto&, auto&) { safe.Recipients(); },
     "80004005 Item property has not been set"},
    {"SafeItemLookUpBeforeAnItem",
     [](MapiUtils&, SafeAppointmentItem& safe, auto&, auto&) {
       safe.GetIDsFromNames(kPsetidAppointment, kLidLabel);
     },
     "80004005 Item property has not been set"},
    {"SafeItemSetToNothing",
     [](MapiUtils&, SafeAppointmentItem& safe, auto&, auto&) { safe.SetItem(nullptr); },
     "80004003 Invalid pointer"},
    {"SafeItemSetToAnItemOfAnotherImplementation",
     [](MapiUtils&, SafeAppointmentItem& safe, auto&, auto& foreign) { safe.SetItem(foreign); },
     "80070057 The item is not of this store"},
    {"ReadOfNothing",
     [](MapiUtils& mapi, SafeAppointmentItem&, auto&, auto&) {
       mapi.HrGetOneProp(nullptr, kTagSenderName);
     },
     "80004003 Invalid pointer"},
    {"LookUpOnAnItemOfAnotherImplementation",
     [](MapiUtils& mapi, SafeAppointmentItem&, auto&, auto& foreign) {
       mapi.GetIDsFromNames(foreign, kPsetidAppointment, kLidLabel, false);
     },
     "80070057 The item is not of this store"},
    {"TextIntoAStringTagIsFineButANumberIsNot",
     [](MapiUtils& mapi, SafeAppointmentItem&, auto& item, auto&) {
       // This first write succeeds and is not saved, so the failure recorded is the second
       // write's.
       mapi.HrSetOneProp(item, kTagSenderName, Variant::Text(u"fits"), false);
       mapi.HrSetOneProp(item, kTagSenderName, Variant::Long(1), false);
     },
     "80070057 The value does not fit the property's type"},
    {"NumberIntoTheNamedStart",
     [](MapiUtils& mapi, SafeAppointmentItem&, auto& item, auto&) {
       // The appointment's start is a named property the store already knows, so no create is
       // needed to write to it.
       const PropertyTag start =
           mapi.GetIDsFromNames(item, kPsetidAppointment, kLidAppointmentStart, false);
       mapi.HrSetOneProp(item, start, Variant::Long(1), false);
     },
     "80070057 Start and End must be dates"},
    {"TextOfWhatIsNoByteArray",
     [](MapiUtils& mapi, SafeAppointmentItem&, auto&, auto&) {
       // Text where a byte array is expected fails as a dispatch type mismatch.
       mapi.HrArrayToString(Variant::Text(u"00"));
     },
     "80020005 Type mismatch"},
};

TEST_P(RedemptionSeam, FailuresAreTheStoresComErrors) {
  auto item = NewAppointment(*application_, u"Ours");
  // Made through `other_`, which is the other implementation over the same store, so it is an item
  // the objects under test do not own.
  auto foreign = NewAppointment(*other_, u"Theirs");
  for (const auto& c : kFailures) {
    SCOPED_TRACE(c.name);
    // A fresh safe item for each case, because the "BeforeAnItem" cases need one on which SetItem
    // has never been called.
    auto safe = redemption_->CreateSafeAppointmentItem();
    EXPECT_EQ(mirelo::test::FailureOf([&] { c.call(*mapi_, *safe, item, foreign); }), c.failure);
  }
}

INSTANTIATE_TEST_SUITE_P(BothSeams, RedemptionSeam,
                         ::testing::Values(Seam::Direct, Seam::LateBound),
                         [](const ::testing::TestParamInfo<Seam>& seam) {
                           return seam.param == Seam::Direct ? "Direct" : "LateBoundOverCom";
                         });

}  // namespace
