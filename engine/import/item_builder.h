#pragma once

#include <memory>
#include <string>

#include "engine/import/exception_pairing.h"
#include "engine/import/file_in_hand.h"
#include "engine/import/parsed_event.h"

namespace mirelo {

namespace outlook {
class AppointmentItem;
class Folder;
class MapiUtils;
}  // namespace outlook

// Makes the appointment of an event in the target folder: its dates, reminder,
// all-day flag, texts, recurrence with its exceptions, zone, meeting identity,
// organizer and attendees. The item is left for the caller to save.
class ItemBuilder {
 public:
  // Without the MAPI utilities no zone, meeting identity or organizer is written.
  // Without `applyExceptions` a series' exceptions are only worked out (a dry run).
  ItemBuilder(std::shared_ptr<outlook::Folder> folder,
              std::shared_ptr<outlook::MapiUtils> mapiUtils, std::u16string defaultZoneName,
              const FileInHand& file, bool applyExceptions);

  // A new item of the folder filled from the event, not yet saved; null (logged) when
  // it cannot be made.
  std::shared_ptr<outlook::AppointmentItem> Create(const ParsedEvent& event);
  // Deletes an item that filling saved (to give it its zone): a failed event leaves
  // nothing behind.
  void Discard(const std::shared_ptr<outlook::AppointmentItem>& item);
  // The deleted and moved occurrences of the last series made.
  const ExceptionLists& LastExceptions() const { return lastExceptions_; }
  // Whether the items get their zones, and so keep system-local times.
  bool WritesZones() const { return mapiUtils_ != nullptr; }

 private:
  bool Fill(const ParsedEvent& event, const std::shared_ptr<outlook::AppointmentItem>& item);
  void SetRecurrence(const ParsedEvent& event, outlook::AppointmentItem& item,
                     const std::string& targetKey);
  void SetItemZone(const std::shared_ptr<outlook::AppointmentItem>& item,
                   const std::string& targetKey);
  void SetMeetingUid(const std::shared_ptr<outlook::AppointmentItem>& item, const std::string& uid);

  std::shared_ptr<outlook::Folder> folder_;
  std::shared_ptr<outlook::MapiUtils> mapiUtils_;
  std::u16string defaultZoneName_;
  const FileInHand& file_;
  bool applyExceptions_;
  ExceptionLists lastExceptions_;
};

}  // namespace mirelo
