/*
 * LateBound is tested against a stack object whose IDispatch records each lookup, flag set and
 * argument type it receives. It can also fail Invoke in the chosen way. One test walks each
 * EXCEPINFO form and checks the ComError status and text that result, then checks that every
 * reference was returned. Others check how puts and calls arrive and that member IDs are looked up
 * once per object kind through a shared DispatchIds. FillIn reads its text from a file-scope
 * pointer that Invoke sets just before handing it out.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <oaidl.h>

#include <string>
#include <vector>

#include "addin/late_bound.h"
#include "addin/variant_values.h"
#include "engine/core/outlook/com_error.h"
#include "platform/win32/bstr.h"
#include "tests/addin/stack_dispatch.h"

// The seam's side of IDispatch against an object that answers as servers other than
// our stand-in may: errors in each of EXCEPINFO's forms, and what it is sent.
namespace {

using mirelo::addin::DispatchIds;
using mirelo::addin::LateBound;
using mirelo::addin::ObjectKind;
using mirelo::outlook::ComError;

// How the fake object fails its Invoke.
struct Failure {
  // S_OK means Invoke succeeds and returns VT_I4 7 when a result is asked for.
  HRESULT invokeResult = S_OK;
  SCODE scode = S_OK;
  WORD wCode = 0;
  const char16_t* description = nullptr;
  bool deferred = false;  // the record is filled only through pfnDeferredFillIn
};

// pfnDeferredFillIn receives only the EXCEPINFO, so the text it must supply is passed through this
// variable.
const char16_t* deferredDescription = nullptr;

HRESULT STDMETHODCALLTYPE FillIn(EXCEPINFO* info) {
  // In the deferred case the status appears only here, so the seam must call the fill-in to see
  // it.
  info->scode = static_cast<SCODE>(0x80040111);
  info->bstrDescription = platform::Bstr::FromText(deferredDescription).Release();
  return S_OK;
}

// Records what the seam sends.
class FakeDispatch : public mirelo::test::StackDispatch {
 public:
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID,
                                          DISPID* ids) override {
    ++lookups;
    const std::u16string name(reinterpret_cast<const char16_t*>(names[0]));
    if (name == u"Missing") return DISP_E_UNKNOWNNAME;
    *ids = static_cast<DISPID>(100 + name.size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters,
                                   VARIANT* result, EXCEPINFO* exception, UINT*) override {
    lastId = id;
    lastFlags = flags;
    // A put counts as named only with exactly one named argument equal to DISPID_PROPERTYPUT.
    namedPut =
        parameters->cNamedArgs == 1 && parameters->rgdispidNamedArgs[0] == DISPID_PROPERTYPUT;
    argumentTypes.clear();
    // IDispatch passes arguments in reverse, so rgvarg[0] is the last argument given.
    for (UINT i = 0; i < parameters->cArgs; ++i) argumentTypes.push_back(parameters->rgvarg[i].vt);
    if (failure.invokeResult != S_OK) {
      if (failure.invokeResult == DISP_E_EXCEPTION) {
        exception->scode = failure.scode;
        exception->wCode = failure.wCode;
        if (failure.description) {
          exception->bstrDescription = platform::Bstr::FromText(failure.description).Release();
        }
        // The record then holds neither text nor status, only the function that fills them in.
        if (failure.deferred) {
          deferredDescription = failure.description;
          exception->bstrDescription = nullptr;
          exception->pfnDeferredFillIn = FillIn;
        }
      }
      return failure.invokeResult;
    }
    if (result) {
      result->vt = VT_I4;
      result->lVal = 7;
    }
    return S_OK;
  }

  int lookups = 0;
  DISPID lastId = 0;
  WORD lastFlags = 0;
  bool namedPut = false;
  std::vector<VARTYPE> argumentTypes;  // as sent: last argument first
  Failure failure;
};

struct FailureCase {
  const char* name;
  Failure failure;
  HRESULT status;
  std::u16string description;
};

// Each case gives how Invoke fails, then the status and text the ComError must carry. Without any
// text from the server, the seam supplies its own naming the member.
const FailureCase kFailures[] = {
    {"ExceptionWithStatusAndText",
     {DISP_E_EXCEPTION, static_cast<SCODE>(0x8004010F), 0, u"The item was not found"},
     static_cast<HRESULT>(0x8004010F),
     u"The item was not found"},
    // Older servers give a code of their own in wCode instead of a status.
    {"ExceptionWithACodeOnly",
     {DISP_E_EXCEPTION, S_OK, 0x1234, u"Busy"},
     MAKE_HRESULT(1, FACILITY_ITF, 0x1234),
     u"Busy"},
    {"ExceptionFilledInOnDemand",
     {DISP_E_EXCEPTION, S_OK, 0, u"Filled in later", true},
     static_cast<HRESULT>(0x80040111),
     u"Filled in later"},
    {"ExceptionWithoutAnything", {DISP_E_EXCEPTION}, DISP_E_EXCEPTION, u"Outlook failed in Start"},
    {"PlainFailure", {E_ACCESSDENIED}, E_ACCESSDENIED, u"Outlook failed in Start"},
};

TEST(LateBound, AFailureBecomesAComErrorWithTheServersStatusAndText) {
  for (const auto& c : kFailures) {
    SCOPED_TRACE(c.name);
    FakeDispatch fake;
    fake.failure = c.failure;
    {
      const LateBound object(platform::ComPtr<IDispatch>::Share(&fake), ObjectKind::AppointmentItem,
                             std::make_shared<DispatchIds>());
      try {
        object.Get(u"Start");
        ADD_FAILURE() << "no ComError";
      } catch (const ComError& error) {
        EXPECT_EQ(error.Status(), c.status);
        EXPECT_EQ(error.Description(), c.description);
      }
    }
    EXPECT_EQ(fake.references, 0) << "a reference was kept or given back twice";
  }
}

TEST(LateBound, SendsPutsAsNamedArgumentsAndArgumentsLastFirst) {
  FakeDispatch fake;
  const LateBound object(platform::ComPtr<IDispatch>::Share(&fake), ObjectKind::Items,
                         std::make_shared<DispatchIds>());
  object.Put(u"IncludeRecurrences", mirelo::addin::BoolValue(true));
  EXPECT_EQ(fake.lastFlags, DISPATCH_PROPERTYPUT);
  EXPECT_TRUE(fake.namedPut);
  // A put sends its single value as one VT_BOOL argument.
  EXPECT_EQ(fake.argumentTypes, std::vector<VARTYPE>{VT_BOOL});

  std::vector<platform::ComVariant> arguments;
  arguments.emplace_back(std::u16string_view(u"[Start]"));
  arguments.push_back(mirelo::addin::MissingValue());
  object.Call(u"Sort", std::move(arguments));
  EXPECT_EQ(fake.lastFlags, DISPATCH_METHOD | DISPATCH_PROPERTYGET);
  EXPECT_FALSE(fake.namedPut);
  // Sort("[Start]", missing) arrives reversed, so the missing value (VT_ERROR) comes before the
  // VT_BSTR.
  EXPECT_EQ(fake.argumentTypes, (std::vector<VARTYPE>{VT_ERROR, VT_BSTR}));

  // The fake returns VT_I4 7, which converts to a number and to text but not to an object.
  EXPECT_EQ(mirelo::addin::ToLong(object.Get(u"Count")), 7);
  EXPECT_EQ(mirelo::addin::ToText(object.Get(u"Count")), u"7");
  EXPECT_THROW(mirelo::addin::ToObject(object.Get(u"Count")), ComError);
  // DISP_E_UNKNOWNNAME from the name lookup surfaces as a ComError, not as a result.
  EXPECT_THROW(object.Get(u"Missing"), ComError);
}

TEST(LateBound, LooksAMemberUpOncePerKind) {
  FakeDispatch fake;
  // One DispatchIds is shared, so IDs found through one LateBound serve the others.
  auto ids = std::make_shared<DispatchIds>();
  const LateBound items(platform::ComPtr<IDispatch>::Share(&fake), ObjectKind::Items, ids);
  const LateBound other(platform::ComPtr<IDispatch>::Share(&fake), ObjectKind::Items, ids);
  const LateBound folders(platform::ComPtr<IDispatch>::Share(&fake), ObjectKind::Folders, ids);
  items.Get(u"Count");
  items.Get(u"Count");
  other.Get(u"Count");
  // Two objects of the same kind needed one lookup between them for three Gets.
  EXPECT_EQ(fake.lookups, 1);
  folders.Get(u"Count");  // another interface may number its members otherwise
  EXPECT_EQ(fake.lookups, 2);
}

}  // namespace
