/*
 * Checks that the ComPtr owner keeps a COM object's reference count balanced. Each case runs on a
 * fresh CountedComObject. The object starts with the creator's one reference, and the case hands
 * that reference to an owner through Attach. After the case the object must have zero references
 * and exactly one more release than AddRef. QueryInterface must fill its target or leave it empty
 * with its old reference given back.
 */
#include "platform/win32/com_ptr.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/platform/counted_com_object.h"

namespace {

using mirelo::test::CountedComObject;
using mirelo::test::ICounted;
using mirelo::test::kIidCounted;
using platform::ComPtr;

// Each case hands the creator's reference to an owner and does one thing with it.
// When every owner has gone the object must have no reference left and none
// released twice.
TEST(ComPtr, EveryReferenceTakenIsReleasedExactlyOnce) {
  // Each case takes the object by reference, so the loop can read its counts after the case's
  // owners have been destroyed.
  const struct {
    const char* name;
    std::function<void(CountedComObject&)> run;
  } cases[] = {
      {"owned",
       [](CountedComObject& object) { const auto owner = ComPtr<ICounted>::Attach(&object); }},
      {"copied",
       [](CountedComObject& object) {
         const auto first = ComPtr<ICounted>::Attach(&object);
         const ComPtr<ICounted> second = first;
         EXPECT_EQ(object.references, 2);
       }},
      {"moved",
       [](CountedComObject& object) {
         auto first = ComPtr<ICounted>::Attach(&object);
         const ComPtr<ICounted> second = std::move(first);
         EXPECT_FALSE(first);
         EXPECT_EQ(object.references, 1);
       }},
      {"assigned over another object",
       [](CountedComObject& object) {
         CountedComObject other;
         {
           const auto first = ComPtr<ICounted>::Attach(&object);
           auto second = ComPtr<ICounted>::Attach(&other);
           // Assigning releases other's only reference, which drops it to 0, and adds a second
           // reference to object.
           second = first;
           EXPECT_EQ(other.references, 0);
           EXPECT_EQ(object.references, 2);
         }
         EXPECT_EQ(other.references, 0);
       }},
      {"assigned to itself",
       [](CountedComObject& object) {
         auto owner = ComPtr<ICounted>::Attach(&object);
         const auto& same = owner;
         // Assigning to itself must leave the count at 1; releasing before adding would bring it
         // to zero first.
         owner = same;
         EXPECT_EQ(object.references, 1);
         EXPECT_EQ(owner->Answer(), 42);
       }},
      {"shared from a borrowed pointer",
       [](CountedComObject& object) {
         const auto owner = ComPtr<ICounted>::Attach(&object);
         // Share adds a reference to a pointer it does not own, so the two owners release one
         // each.
         const auto shared = ComPtr<ICounted>::Share(owner.Get());
         EXPECT_EQ(object.references, 2);
       }},
      {"filled twice through an out parameter",
       [](CountedComObject& object) {
         CountedComObject other;
         {
           const auto owner = ComPtr<ICounted>::Attach(&object);
           const auto otherOwner = ComPtr<ICounted>::Attach(&other);
           ComPtr<IUnknown> filled;
           ASSERT_EQ(owner->QueryInterface(IID_IUnknown, filled.PutVoid()), S_OK);
           // PutVoid releases object's reference held by filled before the second query, so object
           // is back to its owner's one, and other has two.
           ASSERT_EQ(otherOwner->QueryInterface(IID_IUnknown, filled.PutVoid()), S_OK);
           EXPECT_EQ(object.references, 1);
           EXPECT_EQ(other.references, 2);
         }
         EXPECT_EQ(other.references, 0);
       }},
      {"detached and released by hand",
       [](CountedComObject& object) {
         auto owner = ComPtr<ICounted>::Attach(&object);
         // Detach gives the reference to the raw pointer without releasing it, so the single
         // release has to be made by hand.
         ICounted* raw = owner.Detach();
         EXPECT_FALSE(owner);
         EXPECT_EQ(object.references, 1);
         raw->Release();
       }},
  };
  for (const auto& c : cases) {
    CountedComObject object;
    c.run(object);
    EXPECT_EQ(object.references, 0) << c.name;
    // The creator's starting reference was never added through AddRef, so a balanced object shows
    // one more release than AddRef.
    EXPECT_EQ(object.releases, object.addRefs + 1) << c.name;
  }
}

TEST(ComPtr, QueryInterfaceFillsAnotherOwnerOrEmptiesIt) {
  CountedComObject object;
  {
    const auto counted = ComPtr<ICounted>::Attach(&object);
    ComPtr<IUnknown> unknown;
    // A successful query adds a reference for the new owner: 1 becomes 2, and the second query
    // below makes 3.
    ASSERT_EQ(counted.QueryInterface(IID_IUnknown, unknown), S_OK);
    EXPECT_EQ(object.references, 2);

    ComPtr<ICounted> back;
    ASSERT_EQ(unknown.QueryInterface(kIidCounted, back), S_OK);
    EXPECT_EQ(back->Answer(), 42);
    EXPECT_EQ(object.references, 3);

    // A failed query leaves the target empty, and what it held released.
    EXPECT_EQ(counted.QueryInterface(IID_IDispatch, unknown), E_NOINTERFACE);
    // The failed query released unknown's previous reference, 3 down to 2, and left it null.
    EXPECT_FALSE(unknown);
    EXPECT_EQ(object.references, 2);

    // Querying through an empty owner returns E_POINTER and also empties back, releasing the
    // reference it held.
    EXPECT_EQ(ComPtr<ICounted>().QueryInterface(IID_IUnknown, back), E_POINTER);
    EXPECT_FALSE(back);
  }
  EXPECT_EQ(object.references, 0);
}

}  // namespace
