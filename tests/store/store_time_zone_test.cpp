/*
 * Tests how the store keeps appointment times and time zones. Start is system-local, while the
 * named appointment and common start and end dates hold UTC. SetAppointmentTimezone re-bases those
 * dates so that the wall-clock times stay the same in the new zone, and it stores a rule and a
 * name that GetAppointmentTimezone reads back. Each test opens a fresh store in its own temporary
 * folder; on non-Windows systems TZ is pinned to Berlin, so the system zone is known.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/appointment_time_zone.h"
#include "engine/core/ole_date.h"
#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/items.h"
#include "engine/core/outlook/named_properties.h"
#include "engine/core/outlook/redemption_factory.h"
#include "engine/core/system_time_zone.h"
#include "engine/core/time_zone_conversion.h"
#include "store/calendar_store.h"
#include "tests/support/environment.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace mirelo::outlook;
using mirelo::TimeZoneRule;
using mirelo::store::CalendarStore;

TimeZoneRule Rule(int32_t bias, uint16_t stdMonth, uint16_t stdWeek, uint16_t dstMonth,
                  uint16_t dstWeek) {
  TimeZoneRule rule;
  rule.Bias = bias;
  // Only a zone with a daylight month gets a daylight bias; a zero month means the rule has no
  // daylight time.
  rule.DaylightBias = dstMonth ? -60 : 0;
  rule.StandardDate = {0, stdMonth, 0, stdWeek, 2, 0, 0, 0};
  rule.DaylightDate = {0, dstMonth, 0, dstWeek, 2, 0, 0, 0};
  return rule;
}

const TimeZoneRule kEastern = Rule(300, 11, 1, 3, 2);  // UTC-5, daylight Mar-Nov
const TimeZoneRule kIndia = Rule(-330, 0, 0, 0, 0);    // UTC+5:30, no daylight time

double Date(int y, int mo, int d, int h, int mi) { return *mirelo::MakeOleDate(y, mo, d, h, mi); }

class StoreTimeZone : public ::testing::Test {
 protected:
  // The item is not saved here, so tests that read stored dates call Save first.
  std::shared_ptr<AppointmentItem> NewItem(double start, int minutes) {
    auto item = std::dynamic_pointer_cast<AppointmentItem>(
        store_->DefaultCalendar()->GetItems()->Add(ItemType::Appointment));
    item->SetStart(start);
    item->SetDuration(minutes);
    return item;
  }
  // Looks up the named property without creating it, gives it the system-time type and reads it as
  // an OLE date.
  double Named(const std::shared_ptr<AppointmentItem>& item, const Guid& set, int32_t lid) {
    const PropertyTag tag = WithType(mapi_->GetIDsFromNames(item, set, lid, false), kPtSysTime);
    return mapi_->HrGetOneProp(item, tag).AsDate();
  }
  // A zone other than the system's, so that setting it re-bases the item.
  TimeZoneRule OtherZone() const {
    TimeZoneRule system;
    mirelo::GetSystemTimezone(system);
    // If the system zone matched the chosen zone, re-basing would move no instant and the test
    // would prove nothing.
    return mirelo::SameTimezoneRules(system, kEastern) ? kIndia : kEastern;
  }

#ifndef _WIN32
  // Natively the system zone is what TZ says; Windows keeps its own.
  mirelo::test::ScopedEnvironment tz_{"TZ", "Europe/Berlin"};
#endif
  // tz_ is declared before dir_ and store_, so TZ is set before the store opens and is restored
  // only after the store is destroyed.
  mirelo::test::TempDir dir_;
  std::shared_ptr<CalendarStore> store_ = CalendarStore::Open(dir_ / "store.mirelo");
  std::shared_ptr<MapiUtils> mapi_ = store_->Redemption()->CreateMapiUtils();
};

TEST_F(StoreTimeZone, StartIsSystemLocalAndTheNamedDatesAreUtc) {
  const double start = Date(2010, 7, 1, 9, 0);
  auto item = NewItem(start, 60);
  item->Save();
  const double utc = Named(item, kPsetidAppointment, kLidAppointmentStart);
  // The stored UTC date is the system-local start converted through the system zone.
  EXPECT_EQ(mirelo::LocalToUtcSystem(start), utc);
  EXPECT_EQ(item->Start(), start);
  EXPECT_EQ(Named(item, kPsetidCommon, kLidCommonStart), utc);
#ifndef _WIN32
  EXPECT_EQ(utc, Date(2010, 7, 1, 7, 0));  // Berlin in summer: UTC+2
#endif
}

// The item moves to another zone and keeps its wall-clock times there: 09:00-10:30
// stays 09:00-10:30 in the new zone, and Start (system-local) follows the instant.
TEST_F(StoreTimeZone, RebasedItemKeepsItsWallClockInTheNewZone) {
  const double start = Date(2010, 3, 4, 9, 0), end = Date(2010, 3, 4, 10, 30);
  auto item = NewItem(start, 90);
  item->SetReminderSet(true);
  item->SetReminderMinutesBeforeStart(15);
  item->Save();
  const TimeZoneRule zone = OtherZone();
  // Zero means success. In Berlin the other zone is Eastern, at UTC-5 on 4 March, so 09:00 local
  // becomes a stored start of 14:00 UTC and an end of 15:30 UTC.
  ASSERT_EQ(mirelo::SetAppointmentTimezone(item, mapi_, zone, u"The other zone"), 0);
  item->Save();

  const auto check = [&](const std::shared_ptr<AppointmentItem>& it, const TimeZoneRule& rule) {
    const double startUtc = Named(it, kPsetidAppointment, kLidAppointmentStart);
    const double endUtc = Named(it, kPsetidAppointment, kLidAppointmentEnd);
    EXPECT_EQ(mirelo::UtcToLocal(rule, startUtc), start);
    EXPECT_EQ(mirelo::UtcToLocal(rule, endUtc), end);
    EXPECT_EQ(it->Start(), mirelo::UtcToLocalSystem(startUtc));
    EXPECT_EQ(it->Duration(), 90);
    EXPECT_EQ(Named(it, kPsetidCommon, kLidCommonStart), startUtc);
    EXPECT_EQ(Named(it, kPsetidCommon, kLidCommonEnd), endUtc);
    // The next reminder time follows the re-based start: 15 minutes before 14:00 UTC is 13:45 UTC.
    EXPECT_EQ(Named(it, kPsetidCommon, kLidReminderNextTime), mirelo::AddMinutes(startUtc, -15));
  };
  check(item, zone);
  // The zone differs from the system's, so the instant moved and the system-local Start moves with
  // it.
  EXPECT_NE(item->Start(), start);

  TimeZoneRule rule;
  std::u16string name;
  // Reading the only item back from the store shows that the rule, the name and the dates were
  // saved.
  const auto reread =
      std::dynamic_pointer_cast<AppointmentItem>(store_->DefaultCalendar()->GetItems()->Item(1));
  ASSERT_TRUE(mirelo::GetAppointmentTimezone(reread, mapi_, rule, name));
  EXPECT_TRUE(mirelo::SameTimezoneRules(rule, zone));
  EXPECT_EQ(name, u"The other zone");
  check(reread, zone);

  // From that zone to a third one: re-based from the item's own zone now.
  const TimeZoneRule third = mirelo::SameTimezoneRules(zone, kIndia) ? kEastern : kIndia;
  // The conversion now starts from the item's stored zone, not from the system zone, and the
  // wall-clock times still hold.
  ASSERT_EQ(mirelo::SetAppointmentTimezone(reread, mapi_, third, u"Third"), 0);
  check(reread, third);
  // Setting the same zone again changes no date.
  const double before = Named(reread, kPsetidAppointment, kLidAppointmentStart);
  ASSERT_EQ(mirelo::SetAppointmentTimezone(reread, mapi_, third, u"Third"), 0);
  EXPECT_EQ(Named(reread, kPsetidAppointment, kLidAppointmentStart), before);
}

TEST_F(StoreTimeZone, ZoneNeedsBothPropertiesAndAWholeRule) {
  auto item = NewItem(Date(2010, 3, 4, 9, 0), 30);
  TimeZoneRule rule;
  std::u16string name = u"stale";
  EXPECT_FALSE(mirelo::GetAppointmentTimezone(item, mapi_, rule, name));
  // A null item or a null MAPI helper is refused with -1.
  EXPECT_EQ(mirelo::SetAppointmentTimezone(nullptr, mapi_, kEastern, u"x"), -1);
  EXPECT_EQ(mirelo::SetAppointmentTimezone(item, nullptr, kEastern, u"x"), -1);

  // Unlike Named, this creates the named property when it does not exist yet.
  const auto tag = [&](int32_t lid, uint16_t type) {
    return WithType(mapi_->GetIDsFromNames(item, kPsetidAppointment, lid, true), type);
  };
  // The rule is cut short, so the read fails even though a description is present.
  mapi_->HrSetOneProp(item, tag(kLidTimeZoneStruct, kPtBinary),
                      Variant::Bytes(mirelo::SerializeTimeZoneRule(kEastern).substr(0, 47)), false);
  mapi_->HrSetOneProp(item, tag(kLidTimeZoneDescription, kPtString8),
                      Variant::Text(u"  Eastern\r\nTime\n"), false);
  EXPECT_FALSE(mirelo::GetAppointmentTimezone(item, mapi_, rule, name));

  // Bytes after a whole rule are ignored. In the name, the outer whitespace is trimmed and the
  // inner CR LF becomes two spaces.
  mapi_->HrSetOneProp(item, tag(kLidTimeZoneStruct, kPtBinary),
                      Variant::Bytes(mirelo::SerializeTimeZoneRule(kEastern) + "tail"), false);
  ASSERT_TRUE(mirelo::GetAppointmentTimezone(item, mapi_, rule, name));
  EXPECT_EQ(rule, kEastern);
  EXPECT_EQ(name, u"Eastern  Time");
}

}  // namespace
