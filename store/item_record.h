#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/outlook/appointment_values.h"
#include "engine/core/outlook/item_types.h"
#include "engine/core/outlook/variant.h"
#include "store/recurrence_record.h"

namespace mirelo::store {

struct RecipientRecord {
  int32_t type = 1;
  std::u16string address;
  std::u16string name;
  bool operator==(const RecipientRecord&) const = default;
};

struct AttachmentRecord {
  std::u16string fileName;
  std::string content;
  bool operator==(const AttachmentRecord&) const = default;
};

// One item as it is held between loading and saving. Times are UTC OLE dates.
struct ItemRecord {
  int64_t rowId = 0;  // 0 until first saved
  int64_t folderId = 0;
  outlook::ItemType type = outlook::ItemType::Appointment;
  std::u16string subject, body, location, resources, categories;
  double startUtc = 0;
  double endUtc = 0;
  bool allDay = false;
  bool reminderSet = false;
  int32_t reminderMinutes = 15;
  outlook::Sensitivity sensitivity = outlook::Sensitivity::kNormal;
  outlook::Importance importance = outlook::Importance::kNormal;
  outlook::BusyStatus busyStatus = outlook::BusyStatus::kBusy;
  outlook::MeetingStatus meetingStatus = outlook::MeetingStatus::kNonMeeting;
  std::vector<RecipientRecord> recipients;
  std::vector<AttachmentRecord> attachments;
  // Properties by MAPI property id; the value's kind is the property's type.
  std::map<uint16_t, outlook::Variant> properties;
  // Present on the master of a series.
  std::optional<RecurrenceRecord> recurrence;
};

}  // namespace mirelo::store
