/*
 * Wraps an ItemRecord in the seam class for its kind; loaded items start saved, and new ones
 * unsaved, so their first Save inserts a row.
 */
#include "store/item_factory.h"

#include "engine/core/outlook/com_error.h"
#include "store/item_repository.h"
#include "store/store_appointment.h"
#include "store/store_mail_item.h"

namespace mirelo::store {
namespace {

std::shared_ptr<outlook::Item> Wrap(const std::shared_ptr<StoreContext>& context, ItemRecord record,
                                    bool saved) {
  const auto type = record.type;
  auto core = std::make_shared<ItemCore>(context, std::move(record), saved);
  if (type == outlook::ItemType::Appointment) return std::make_shared<StoreAppointment>(core);
  // Every type other than Appointment, including one read from a stored row, becomes a mail item.
  return std::make_shared<StoreMailItem>(core);
}

}  // namespace

std::shared_ptr<outlook::Item> OpenItem(const std::shared_ptr<StoreContext>& context, int64_t row) {
  return Wrap(context, LoadItem(*context, row), true);
}

std::shared_ptr<outlook::Item> NewItem(const std::shared_ptr<StoreContext>& context,
                                       int64_t folderId, outlook::ItemType type) {
  // Only the two kinds Wrap can give a class are accepted; any other type fails before a record is
  // made.
  switch (type) {
    case outlook::ItemType::Appointment:
      return Wrap(context, StoreAppointment::NewRecord(folderId), false);
    case outlook::ItemType::Mail: return Wrap(context, StoreMailItem::NewRecord(folderId), false);
    default:
      throw outlook::ComError(outlook::kEInvalidArg,
                              u"This store holds appointments and mail items only");
  }
}

}  // namespace mirelo::store
