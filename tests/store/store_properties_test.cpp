/*
 * Tests property access on store items through MapiUtils and the safe appointment item. It covers
 * the tags of named properties, typed values set and read by tag, text-to-binary conversion of
 * object IDs, named dates that track Start, End and the reminder, errors when no item is given,
 * and an upgrade from the schema 5 layout. The fixture opens one store in a temporary folder.
 * OnlyItem reopens that store and rebuilds mapi_, so each check after it reads what the file
 * holds, not what the open handles cached.
 */
#include <gtest/gtest.h>

#include "engine/core/outlook/appointment_item.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/items.h"
#include "engine/core/outlook/mapi_utils.h"
#include "engine/core/outlook/named_properties.h"
#include "engine/core/outlook/recipient.h"
#include "engine/core/outlook/recipients.h"
#include "engine/core/outlook/redemption_factory.h"
#include "engine/core/outlook/safe_appointment_item.h"
#include "store/calendar_store.h"
#include "store/database.h"
#include "tests/store/schema5_layout.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace mirelo::outlook;
using mirelo::store::CalendarStore;

class StoreProperties : public ::testing::Test {
 protected:
  // Adds an appointment to the default calendar, cast to AppointmentItem; it stays unsaved until
  // the caller saves it.
  std::shared_ptr<AppointmentItem> NewAppointment() {
    return std::dynamic_pointer_cast<AppointmentItem>(
        store_->DefaultCalendar()->GetItems()->Add(ItemType::Appointment));
  }
  // The old store is released before the file is opened again. mapi_ is rebuilt from the new
  // store's Redemption. Item 1 is the first item of the default calendar, the saved one in tests
  // that keep a single item.
  std::shared_ptr<AppointmentItem> OnlyItem() {
    store_.reset();
    store_ = CalendarStore::Open(file_);
    mapi_ = store_->Redemption()->CreateMapiUtils();
    return std::dynamic_pointer_cast<AppointmentItem>(
        store_->DefaultCalendar()->GetItems()->Item(1));
  }
  // Looks a name up and gives its tag the wanted type. With create false an unknown name yields 0
  // from GetIDsFromNames, which WithType then types.
  PropertyTag Named(const std::shared_ptr<AppointmentItem>& item, const Guid& set, int32_t lid,
                    uint16_t type, bool create = false) {
    return WithType(mapi_->GetIDsFromNames(item, set, lid, create), type);
  }

  // The members are initialized in declaration order: dir_, then file_ inside it, then the store
  // on file_, then mapi_ from that store. Reordering them would use one before it exists.
  mirelo::test::TempDir dir_;
  std::filesystem::path file_ = dir_ / "store.mirelo";
  std::shared_ptr<CalendarStore> store_ = CalendarStore::Open(file_);
  std::shared_ptr<MapiUtils> mapi_ = store_->Redemption()->CreateMapiUtils();
};

TEST_F(StoreProperties, NamedPropertiesHaveStableTagsFrom0x8000) {
  auto item = NewAppointment();
  const PropertyTag label = mapi_->GetIDsFromNames(item, kPsetidAppointment, kLidLabel, false);
  // The tag is at least 0x80000000, meaning the property ID in its upper 16 bits is at least
  // 0x8000, and the type half is left unspecified.
  EXPECT_GE(label, 0x80000000u);
  EXPECT_EQ(TagType(label), kPtUnspecified);
  // Unknown names are 0 unless created; a created one keeps its tag in the store.
  EXPECT_EQ(mapi_->GetIDsFromNames(item, kPsetidMeeting, 0x7777, false), 0u);
  const PropertyTag created = mapi_->GetIDsFromNames(item, kPsetidMeeting, 0x7777, true);
  EXPECT_GE(created, 0x80000000u);
  EXPECT_NE(created, label);
  // Saving keeps the created name's mapping, so the reopened store below returns the same tag.
  item->Save();

  auto again = OnlyItem();
  EXPECT_EQ(mapi_->GetIDsFromNames(again, kPsetidAppointment, kLidLabel, false), label);
  EXPECT_EQ(mapi_->GetIDsFromNames(again, kPsetidMeeting, 0x7777, false), created);
  // The safe item sees the same mapping.
  auto safe = store_->Redemption()->CreateSafeAppointmentItem();
  safe->SetItem(again);
  EXPECT_EQ(safe->GetIDsFromNames(kPsetidAppointment, kLidLabel), label);
}

TEST_F(StoreProperties, PropertiesByTagAreKeptWithTheirType) {
  auto item = NewAppointment();
  mapi_->HrSetOneProp(item, kTagSenderEmailAddress, Variant::Text(u"organizer@example.com"), false);
  mapi_->HrSetOneProp(item, kTagSenderName, Variant::Text(u"Οργανωτής"), false);
  mapi_->HrSetOneProp(item, Named(item, kPsetidAppointment, kLidLabel, kPtLong), Variant::Long(7),
                      false);
  const std::string rule(48, '\x01');
  // Only this last call passes true, and Saved() reports the item saved after it.
  mapi_->HrSetOneProp(item, Named(item, kPsetidAppointment, kLidTimeZoneStruct, kPtBinary),
                      Variant::Bytes(rule), true);
  EXPECT_TRUE(item->Saved());

  auto back = OnlyItem();
  auto safe = store_->Redemption()->CreateSafeAppointmentItem();
  safe->SetItem(back);
  EXPECT_EQ(safe->Fields(kTagSenderEmailAddress), Variant::Text(u"organizer@example.com"));
  EXPECT_EQ(safe->Fields(kTagSenderName).AsText(), u"Οργανωτής");
  EXPECT_EQ(safe->Fields(Named(back, kPsetidAppointment, kLidLabel, kPtLong)), Variant::Long(7));
  EXPECT_EQ(
      mapi_->HrGetOneProp(back, Named(back, kPsetidAppointment, kLidTimeZoneStruct, kPtBinary))
          .AsBytes(),
      rule);
  // Asked for with another type, or never written: empty.
  EXPECT_TRUE(safe->Fields(Named(back, kPsetidAppointment, kLidLabel, kPtBinary)).IsEmpty());
  EXPECT_TRUE(
      mapi_
          ->HrGetOneProp(back, Named(back, kPsetidAppointment, kLidTimeZoneDescription, kPtString8))
          .IsEmpty());
  // Writing a value that does not fit the tag's type fails; an empty value removes.
  EXPECT_THROW(mapi_->HrSetOneProp(back, kTagSenderName, Variant::Long(1), false), ComError);
  // An empty Variant with true removes the property. Each OnlyItem call on the next line reopens
  // the store, so the absence is read from the file.
  mapi_->HrSetOneProp(back, kTagSenderName, Variant(), true);
  EXPECT_TRUE(OnlyItem() && mapi_->HrGetOneProp(OnlyItem(), kTagSenderName).IsEmpty());
}

TEST_F(StoreProperties, GlobalObjectIdRoundTripsThroughItsText) {
  auto item = NewAppointment();
  const PropertyTag uid = Named(item, kPsetidMeeting, kLidGlobalObjectId, kPtBinary);
  // Forty hex digits, that is 20 bytes, must come back as the same uppercase text.
  const std::u16string hex = u"040000008200E00074C5B7101A82E00800000000";
  mapi_->HrSetOneProp(item, uid, mapi_->HrStringToArray(hex), true);
  EXPECT_EQ(mapi_->HrArrayToString(mapi_->HrGetOneProp(OnlyItem(), uid)), hex);
  // A text that is not hexadecimal is kept as its UTF-8 bytes.
  EXPECT_EQ(mapi_->HrStringToArray(u"uid-ü@example.com").AsBytes(), "uid-\xC3\xBC@example.com");
  // Every character of "ABC" is a hex digit, yet it comes back as its own three bytes, not
  // converted.
  EXPECT_EQ(mapi_->HrStringToArray(u"ABC").AsBytes(), "ABC");
  // HrArrayToString accepts only a binary value; a text value throws even when it holds hex
  // digits.
  EXPECT_THROW(mapi_->HrArrayToString(Variant::Text(u"00")), ComError);
}

// The named Start and End are the item's times in UTC, and the dates Outlook keeps
// beside them follow every change.
TEST_F(StoreProperties, NamedDatesAgreeWithStartAndEnd) {
  auto item = NewAppointment();
  item->SetStart(40241.375);
  // The duration is in minutes: 60 minutes is 1/24 of an OLE day, the gap checked between the
  // named End and Start.
  item->SetDuration(60);
  item->SetReminderSet(true);
  item->SetReminderMinutesBeforeStart(30);
  item->Save();
  const PropertyTag start = Named(item, kPsetidAppointment, kLidAppointmentStart, kPtSysTime);
  const PropertyTag end = Named(item, kPsetidAppointment, kLidAppointmentEnd, kPtSysTime);
  const double startUtc = mapi_->HrGetOneProp(item, start).AsDate();
  const double endUtc = mapi_->HrGetOneProp(item, end).AsDate();
  EXPECT_NEAR(endUtc - startUtc, 1.0 / 24, 1e-9);
  const auto read = [&](const Guid& set, int32_t lid) {
    return mapi_->HrGetOneProp(item, Named(item, set, lid, kPtSysTime));
  };
  EXPECT_NEAR(read(kPsetidCommon, kLidCommonStart).AsDate(), startUtc, 1e-9);
  EXPECT_NEAR(read(kPsetidCommon, kLidCommonEnd).AsDate(), endUtc, 1e-9);
  EXPECT_NEAR(read(kPsetidCommon, kLidReminderTime).AsDate(), startUtc, 1e-9);
  // Thirty minutes is 30/1440 of a day, so the next reminder time lies that far before the UTC
  // start.
  EXPECT_NEAR(read(kPsetidCommon, kLidReminderNextTime).AsDate(), startUtc - 30.0 / 1440, 1e-9);

  // Writing the named Start moves the object model's Start by the same amount.
  mapi_->HrSetOneProp(item, start, Variant::Date(startUtc + 1), false);
  // Adding 1 to the named UTC start moves Start by exactly one day, from 40241.375 to 40242.375.
  EXPECT_NEAR(item->Start(), 40242.375, 1e-9);
  EXPECT_THROW(mapi_->HrSetOneProp(item, WithType(start, kPtUnspecified), Variant::Long(1), false),
               ComError);
  item->SetReminderSet(false);
  item->Save();
  // Switching the reminder off removes the next reminder time, and the common start still follows
  // the moved Start.
  EXPECT_TRUE(read(kPsetidCommon, kLidReminderNextTime).IsEmpty());
  EXPECT_NEAR(read(kPsetidCommon, kLidCommonStart).AsDate(), startUtc + 1, 1e-9);
}

TEST_F(StoreProperties, RedemptionObjectsNeedAnItem) {
  auto safe = store_->Redemption()->CreateSafeAppointmentItem();
  // A safe item with no item set throws on any property read.
  EXPECT_THROW(safe->Fields(kTagSenderName), ComError);
  try {
    mapi_->HrGetOneProp(nullptr, kTagSenderName);
    FAIL() << "no error";
  } catch (const ComError& error) {
    // Calling without an item fails with the kEPointer status.
    EXPECT_EQ(error.Status(), kEPointer);
  }
}

TEST_F(StoreProperties, SafeItemReadsBodyAndRecipients) {
  auto item = NewAppointment();
  item->SetBody(u"Agenda: ☕");
  item->GetRecipients()->Add(u"Bob <bob@example.com>");
  item->Save();
  auto safe = store_->Redemption()->CreateSafeAppointmentItem();
  safe->SetItem(OnlyItem());
  EXPECT_EQ(safe->Body(), u"Agenda: ☕");
  EXPECT_EQ(safe->Recipients()->Count(), 1);
}

// A store whose properties and recipients lie in tables of their own, as earlier
// programs kept them, is upgraded with every value and recipient in its place.
TEST_F(StoreProperties, PropertiesAndRecipientsOfAnEarlierLayoutComeThroughTheUpgrade) {
  auto item = NewAppointment();
  item->SetSubject(u"Upgraded");
  auto recipients = item->GetRecipients();
  recipients->Add(u"Ана Петровић <ana@example.rs>")->SetType(2);
  recipients->Add(u"room@example.com")->SetType(3);
  item->Save();
  const PropertyTag label = Named(item, kPsetidAppointment, kLidLabel, kPtLong);
  const PropertyTag zone = Named(item, kPsetidAppointment, kLidTimeZoneStruct, kPtBinary);
  // The length is given explicitly because the bytes include NUL, which a C-string constructor
  // would stop at.
  const std::string rule("\x00\x01\xff\x00", 4);
  mapi_->HrSetOneProp(item, kTagSenderName, Variant::Text(u"Οργανωτής 🗓"), false);
  mapi_->HrSetOneProp(item, label, Variant::Long(-7), false);
  mapi_->HrSetOneProp(item, zone, Variant::Bytes(rule), true);
  // A second item with no properties or recipients, which the upgrade must keep as well.
  NewAppointment()->Save();  // an item with neither
  store_.reset();
  // Both the store and mapi_ are released before the file is opened directly and rewritten.
  mapi_.reset();
  {
    mirelo::store::Database database(file_);
    // Rewrites the file into the schema 5 layout, where properties and recipients lie in tables of
    // their own; OnlyItem then opens it, which upgrades it.
    mirelo::test::LayOutAsSchema5(database);
  }

  auto back = OnlyItem();
  EXPECT_EQ(back->Subject(), u"Upgraded");
  auto safe = store_->Redemption()->CreateSafeAppointmentItem();
  safe->SetItem(back);
  EXPECT_EQ(safe->Fields(kTagSenderName), Variant::Text(u"Οργανωτής 🗓"));
  EXPECT_EQ(safe->Fields(label), Variant::Long(-7));
  EXPECT_EQ(safe->Fields(zone), Variant::Bytes(rule));
  const auto kept = back->GetRecipients();
  ASSERT_EQ(kept->Count(), 2);
  EXPECT_EQ(kept->Item(1)->Name(), u"Ана Петровић");
  EXPECT_EQ(kept->Item(1)->Address(), u"ana@example.rs");
  EXPECT_EQ(kept->Item(1)->Type(), 2);
  EXPECT_EQ(kept->Item(2)->Address(), u"room@example.com");
  EXPECT_EQ(kept->Item(2)->Type(), 3);
  EXPECT_EQ(store_->DefaultCalendar()->GetItems()->Count(), 2);

  mirelo::store::Database database(file_);
  mirelo::store::Statement tables(
      database, "SELECT count(*) FROM sqlite_schema WHERE name IN ('properties', 'recipients')");
  ASSERT_TRUE(tables.Step());
  // After the upgrade neither of the old tables is left in the schema.
  EXPECT_EQ(tables.Int(0), 0);
}

}  // namespace
