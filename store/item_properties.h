#pragma once

#include "engine/core/outlook/property_tags.h"
#include "engine/core/outlook/variant.h"
#include "store/item_record.h"
#include "store/store_context.h"

namespace mirelo::store {

// Properties by MAPI tag. The named Start and End are the item's UTC times; a few
// fixed tags show object-model fields; everything else is held as written. A tag
// whose type differs from the held value's reads as empty (8-bit and Unicode text
// are one); PT_UNSPECIFIED reads whatever is held.
outlook::Variant ReadProperty(const StoreContext& context, const ItemRecord& record,
                              outlook::PropertyTag tag);
// An empty value removes the property. A value of another type than the tag's, or
// a non-date for the named Start or End, fails with E_INVALIDARG.
void WriteProperty(const StoreContext& context, ItemRecord& record, outlook::PropertyTag tag,
                   const outlook::Variant& value);

// The named dates Outlook keeps beside Start and End (common start and end, the
// reminder's time and its next firing), all UTC, recomputed at every save of an
// appointment so that they always agree with the item.
void RefreshDerivedDates(const StoreContext& context, ItemRecord& record);

}  // namespace mirelo::store
