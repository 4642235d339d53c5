/*
 * Supplies the members that all item interfaces share as one template; each item kind derives from
 * it and adds only its own members. Every getter and setter forwards to the seam item in item_,
 * and BSTR arguments become text through Bstr::TextOf before they reach the seam. item_ is
 * protected so that derived classes can make their own kind's calls on the same item.
 */
#pragma once

#include <memory>

#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/item.h"
#include "standins/outlook/com_objects.h"
#include "standins/outlook/com_return.h"
#include "standins/outlook/dispatch_object.h"

namespace mirelo::outlook_standin {

// The members every kind of item has, over the seam's item `Seam`, for the item
// interface `Interface` of outlook.idl.
template <typename Interface, typename Seam>
class ComItemMembers : public DispatchObject<Interface> {
 public:
  explicit ComItemMembers(std::shared_ptr<Seam> item) : item_(std::move(item)) {}

  HRESULT STDMETHODCALLTYPE get_Class(long* value) override {
    return Return(value, [&] { return item_->Class(); });
  }
  HRESULT STDMETHODCALLTYPE get_EntryID(BSTR* value) override {
    return Return(value, [&] { return item_->EntryID(); });
  }
  HRESULT STDMETHODCALLTYPE get_Subject(BSTR* value) override {
    return Return(value, [&] { return item_->Subject(); });
  }
  HRESULT STDMETHODCALLTYPE put_Subject(BSTR value) override {
    return Guard([&] { item_->SetSubject(platform::Bstr::TextOf(value)); });
  }
  HRESULT STDMETHODCALLTYPE get_Body(BSTR* value) override {
    return Return(value, [&] { return item_->Body(); });
  }
  HRESULT STDMETHODCALLTYPE put_Body(BSTR value) override {
    return Guard([&] { item_->SetBody(platform::Bstr::TextOf(value)); });
  }
  HRESULT STDMETHODCALLTYPE get_Parent(IDispatch** value) override {
    return Return(value, [&] {
      platform::ComPtr<IDispatch> parent;
      // The parent folder is made as a MAPIFolder and queried for IDispatch, the type Parent
      // declares. An item with no folder gives a null pointer.
      if (auto folder = MakeFolder(item_->Parent())) folder.QueryInterface(IID_IDispatch, parent);
      return parent;
    });
  }
  HRESULT STDMETHODCALLTYPE Save() override {
    return Guard([&] { item_->Save(); });
  }
  HRESULT STDMETHODCALLTYPE get_Saved(VARIANT_BOOL* value) override {
    return Return(value, [&] { return item_->Saved(); });
  }
  HRESULT STDMETHODCALLTYPE Delete() override {
    return Guard([&] { item_->Delete(); });
  }

 protected:
  // Shared with the seam, so the COM object keeps the item alive for as long as a client holds a
  // reference.
  std::shared_ptr<Seam> item_;
};

}  // namespace mirelo::outlook_standin
