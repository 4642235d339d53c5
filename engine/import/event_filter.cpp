#include "engine/import/event_filter.h"

#include <string>

#include "engine/core/category_list.h"
#include "engine/core/default_strings.h"
#include "engine/core/log.h"
#include "engine/core/text_case.h"

namespace mirelo {
namespace {

constexpr char kSource[] = "CvCalImport::FilterItem";
constexpr int64_t kSecondsPerDay = 86400;
// Outlook has nine colour labels an event's summary can name.
constexpr int kNamedLabels = 9;

// An event as the filter sees it. Its dates are worked out once, and only when a rule
// asks for them: a zone the calendar lacks is reported then.
class EventFacts : public FilterFacts {
 public:
  EventFacts(const ParsedEvent& event, const FileInHand& file) : event_(event), file_(file) {}

  std::optional<OleDate> Start() override {
    Dates();
    return start_;
  }
  std::optional<OleDate> End() override {
    Dates();
    return end_;
  }
  // An event of whole days, however its dates are written.
  bool AllDay() override {
    Dates();
    if (!start_ || !end_) return false;
    const auto first = OleDateToSeconds(*start_), last = OleDateToSeconds(*end_);
    if (!first || !last) {
      LogError(kSource, 0, "cant calc date difference (%s - %s)", event_.EndValue.c_str(),
               event_.StartValue.c_str());
      return false;
    }
    const int64_t span = *last - *first;
    return span >= kSecondsPerDay && span % kSecondsPerDay == 0;
  }
  bool Private() override { return event_.Sensitivity != outlook::Sensitivity::kNormal; }
  std::u16string Categories() override { return event_.Categories; }
  // An event has no label of its own: it has one when its summary names it.
  bool HasLabel(uint32_t mask) override {
    const std::u16string summary = UpperCase(event_.Summary.value_or(u""));
    if (summary.empty()) return false;
    for (int label = 1; label <= kNamedLabels; ++label) {
      if (!(mask & (1u << (label - 1)))) continue;
      const std::u16string name = DefaultString("IDS_EVENT_LABEL" + std::to_string(label));
      if (name.empty()) {
        LogWarning(kSource, 0, "Cant load label from resources");
        continue;
      }
      if (summary.find(UpperCase(name)) != std::u16string::npos) return true;
    }
    return false;
  }

 private:
  void Dates() {
    if (datesKnown_) return;
    datesKnown_ = true;
    start_ = file_.LocalDate(event_.StartValue, event_.StartTzid, nullptr);
    end_ = file_.LocalEnd(event_, start_);
  }

  const ParsedEvent& event_;
  const FileInHand& file_;
  bool datesKnown_ = false;
  std::optional<OleDate> start_, end_;
};

}  // namespace

bool PassesImportFilter(const ExportFilter& filter, const ParsedEvent& event,
                        const FileInHand& file) {
  EventFacts facts(event, file);
  return PassesFilter(filter, facts, UserListSeparator(), {kSource, "filter.LabelMask empty"});
}

}  // namespace mirelo
