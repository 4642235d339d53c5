#pragma once

#include <memory>
#include <string>

#include "engine/core/outlook/appointment_match.h"
#include "engine/import/file_in_hand.h"
#include "engine/import/parsed_event.h"

namespace mirelo {

namespace outlook {
class AppointmentItem;
class Folder;
}  // namespace outlook

// Finds the appointment of the target folder that an event would duplicate: one with
// its start, end and subject.
class ConflictFinder {
 public:
  ConflictFinder(std::shared_ptr<outlook::Folder> folder, const FileInHand& file)
      : folder_(std::move(folder)), file_(file) {}

  // The appointment with the event's start, end and subject; `match` is what looked
  // for it.
  std::shared_ptr<outlook::AppointmentItem> FindExisting(const ParsedEvent& event,
                                                         outlook::AppointmentMatch& match);
  // Another appointment with the saved item's start, end and subject, unless they are
  // those of `searched`, which found nothing before the item was saved.
  std::shared_ptr<outlook::AppointmentItem> FindTwin(outlook::AppointmentItem& item,
                                                     const outlook::AppointmentMatch& searched);

 private:
  // An appointment of the folder that `match` finds, other than the one of
  // `exceptEntryId`.
  std::shared_ptr<outlook::AppointmentItem> Find(const outlook::AppointmentMatch& match,
                                                 const std::u16string& exceptEntryId = {});

  std::shared_ptr<outlook::Folder> folder_;
  const FileInHand& file_;
};

}  // namespace mirelo
