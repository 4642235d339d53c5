/*
 * Checks FilterItem one rule at a time. Each case adds a single item to a fresh ExportTestStore,
 * finds it again by subject and asks whether it would be exported. The label comes from a
 * callback, and ";" is the list separator. A second test shows that category and label rules with
 * empty lists let the item through, log one record each and never call the label callback. A third
 * checks that LabelNames turns a label mask into names joined by the given separator.
 */
#include <gtest/gtest.h>

#include "engine/export/export_filter.h"
#include "tests/engine/export/export_test_store.h"
#include "tests/support/log_capture.h"

namespace {

using mirelo::ExportFilter;
using mirelo::FilterItem;
using mirelo::test::At;
using mirelo::test::ExportTestStore;

// One row of the table: the filter under test, the item to store, the label the callback hands
// back, and whether the item should be exported.
struct FilterCase {
  const char* name;
  ExportFilter filter;
  mirelo::store::ItemInput item;
  int32_t label;
  bool exported;
};

// Takes the item by value and returns the changed copy, so base items such as plain stay as they
// were for the other cases built from them.
mirelo::store::ItemInput With(mirelo::store::ItemInput item,
                              void (*change)(mirelo::store::ItemInput&)) {
  change(item);
  return item;
}

TEST(ExportFilter, RulesDecideInOrder) {
  const auto plain = ExportTestStore::Item(u"Plain", At(2010, 3, 4, 9), 60);
  // The lengths around 24 * 60 minutes mark where the all-day rule begins: a whole day from 09:00
  // counts, and so do two, but one minute less does not.
  const auto dayLong = ExportTestStore::Item(u"Day long", At(2010, 3, 4, 9), 24 * 60);
  const auto twoDays = ExportTestStore::Item(u"Two days", At(2010, 3, 4, 9), 48 * 60);
  const auto almostDay = ExportTestStore::Item(u"Almost", At(2010, 3, 4, 9), 24 * 60 - 1);
  const auto allDay = With(ExportTestStore::Item(u"All day", At(2010, 3, 4), 24 * 60),
                           [](auto& i) { i.allDay = true; });
  const auto personal =
      With(plain, [](auto& i) { i.sensitivity = mirelo::outlook::Sensitivity::kPersonal; });
  // Blanks around the names and a different case still match "Home" in the include and exclude
  // lists below.
  const auto home = With(plain, [](auto& i) { i.categories = u"  home ; Other"; });
  const auto uncategorised = plain;
  const ExportFilter noFilter;
  const ExportFilter skipAllDay{mirelo::kFilterNoAllDay, u"", 0, {}, {}};
  const ExportFilter skipPrivate{mirelo::kFilterNoPrivate, u"", 0, {}, {}};
  const ExportFilter onlyWorkHome{mirelo::kFilterIncludeCategories, u"Work; Home", 0, {}, {}};
  const ExportFilter notWorkHome{mirelo::kFilterExcludeCategories, u"Work; Home", 0, {}, {}};
  const ExportFilter emptyCategories{mirelo::kFilterIncludeCategories, u"", 0, {}, {}};
  // Only bit 1 is set, so in the cases a label of 2 matches this mask and a label of 3 does not.
  const ExportFilter onlyLabel2{mirelo::kFilterIncludeLabels, u"", 1u << 1, {}, {}};
  const ExportFilter notLabel2{mirelo::kFilterExcludeLabels, u"", 1u << 1, {}, {}};
  // The item plain lasts from 09:00 to 10:00, so range begins exactly at its end and rangeEnd
  // finishes exactly at its start, and neither counts as overlapping; the minute from 09:30 in
  // rangeInside does.
  const ExportFilter range{mirelo::kFilterDateRange, u"", 0, At(2010, 3, 4, 10), At(2010, 3, 5)};
  const ExportFilter rangeEnd{mirelo::kFilterDateRange, u"", 0, At(2010, 3, 1), At(2010, 3, 4, 9)};
  const ExportFilter rangeInside{mirelo::kFilterDateRange, u"", 0, At(2010, 3, 4, 9, 30),
                                 At(2010, 3, 4, 9, 31)};

  const FilterCase cases[] = {
      {"no flags", noFilter, allDay, 0, true},
      {"all-day flag", skipAllDay, allDay, 0, false},
      {"09:00 to 09:00 the next day counts as all-day", skipAllDay, dayLong, 0, false},
      {"two whole days", skipAllDay, twoDays, 0, false},
      {"a minute short of a day", skipAllDay, almostDay, 0, true},
      {"normal sensitivity", skipPrivate, plain, 0, true},
      {"personal is not normal", skipPrivate, personal, 0, false},
      {"category matches without case and blanks", onlyWorkHome, home, 0, true},
      {"no category, include", onlyWorkHome, uncategorised, 0, false},
      {"category excluded", notWorkHome, home, 0, false},
      {"no category, exclude", notWorkHome, uncategorised, 0, true},
      {"empty category list skips the rule", emptyCategories, uncategorised, 0, true},
      {"label included", onlyLabel2, plain, 2, true},
      {"other label", onlyLabel2, plain, 3, false},
      {"label excluded", notLabel2, plain, 2, false},
      {"ends exactly at from", range, plain, 0, false},
      {"starts exactly at to", rangeEnd, plain, 0, false},
      {"overlaps the range", rangeInside, plain, 0, true},
  };
  for (const auto& c : cases) {
    // A new store for each case is needed because personal, home and uncategorised all keep the
    // subject "Plain", and Find returns the first item with that subject.
    ExportTestStore store;
    store.Add(c.item);
    const auto item = store.Find(c.item.subject);
    ASSERT_TRUE(item) << c.name;
    // The separator of the record is ";" here, as on many European systems.
    const bool exported = FilterItem(
        c.filter, *item, [&] { return c.label; }, u";");
    EXPECT_EQ(exported, c.exported) << c.name;
  }
}

TEST(ExportFilter, EmptyListsAreLoggedAndIgnored) {
  mirelo::test::LogCapture log;
  ExportTestStore store;
  store.Add(ExportTestStore::Item(u"Plain", At(2010, 3, 4, 9)));
  const ExportFilter both{
      mirelo::kFilterIncludeCategories | mirelo::kFilterIncludeLabels, u"", 0, {}, {}};
  bool asked = false;
  EXPECT_TRUE(FilterItem(
      both, *store.Find(u"Plain"),
      [&] {
        asked = true;
        return 0;
      },
      u";"));
  // The label mask is 0, so the label rule is set aside without asking for the item's label.
  EXPECT_FALSE(asked);
  const auto records = log.Records();
  ASSERT_EQ(records.size(), 2u);
  // The category rule is logged before the label rule, once each, and the source names the
  // exporting function.
  EXPECT_EQ(records[0].text, "filter.Categories empty");
  EXPECT_EQ(records[1].text, "filter.LabelMask = 0");
  EXPECT_EQ(records[0].source, "CvCalExport::FilterItem");
}

TEST(ExportFilter, LabelNames) {
  // 384 is 128 + 256, two set bits, so two names come back, joined by the separator and a blank; a
  // mask of 0 gives an empty string.
  EXPECT_EQ(mirelo::LabelNames(384, u","), u"Birthday, Anniversary");
  EXPECT_EQ(mirelo::LabelNames(1, u";"), u"Important");
  EXPECT_EQ(mirelo::LabelNames(0, u";"), u"");
}

}  // namespace
