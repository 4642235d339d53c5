/*
 * Supplies, as a template over one of the engine's item interfaces, the members that every Outlook
 * item shares. Each member is a name-based Get, Put or Call on object_. The class also derives
 * from LateBoundObject, so Outlook() lets code that holds only the engine interface recover the
 * LateBound underneath. The appointment and mail wrappers derive from this class and use object_
 * directly.
 */
#pragma once

#include "addin/late_bound_objects.h"
#include "addin/variant_values.h"

namespace mirelo::addin {

// The members every kind of item has, for the seam's item interface `Seam`.
template <typename Seam>
class LateBoundItemMembers : public Seam, public LateBoundObject {
 public:
  explicit LateBoundItemMembers(LateBound object) : object_(std::move(object)) {}

  const LateBound& Outlook() const override { return object_; }

  int32_t Class() const override { return ToLong(object_.Get(u"Class")); }
  std::u16string EntryID() const override { return ToText(object_.Get(u"EntryID")); }
  std::u16string Subject() const override { return ToText(object_.Get(u"Subject")); }
  void SetSubject(const std::u16string& subject) override {
    object_.Put(u"Subject", platform::ComVariant(subject));
  }
  std::u16string Body() const override { return ToText(object_.Get(u"Body")); }
  void SetBody(const std::u16string& body) override {
    object_.Put(u"Body", platform::ComVariant(body));
  }
  std::shared_ptr<outlook::Folder> Parent() const override {
    // The parent is wrapped as a folder without the namespace test that the folder wrapper's own
    // Parent makes.
    return LateBoundFolder(ToObject(object_.Get(u"Parent")), object_.Ids());
  }
  // Save and Delete are methods, so they go through Call and their results are discarded.
  void Save() override { object_.Call(u"Save"); }
  bool Saved() const override { return ToBool(object_.Get(u"Saved")); }
  void Delete() override { object_.Call(u"Delete"); }

 protected:
  // This member is protected so that the derived wrappers can read their own properties through
  // it.
  LateBound object_;
};

}  // namespace mirelo::addin
