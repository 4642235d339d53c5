#pragma once

#include <windows.h>
#include <unknwn.h>

namespace mirelo::test {

// {6D8A1C3E-2F47-4B0A-9C1D-4D49524C4F01}, an interface of the tests alone.
inline constexpr IID kIidCounted = {
    0x6d8a1c3e, 0x2f47, 0x4b0a, {0x9c, 0x1d, 0x4d, 0x49, 0x52, 0x4c, 0x4f, 0x01}};

struct ICounted : IUnknown {
  virtual int STDMETHODCALLTYPE Answer() = 0;
};

// A COM object that counts what is done to it. It lives on the test's stack and
// never deletes itself, so that its counts can be read after every owner has gone:
// a leaked reference leaves `references` above zero, a second release below.
class CountedComObject : public ICounted {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, kIidCounted)) {
      *object = static_cast<ICounted*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override {
    ++addRefs;
    return static_cast<ULONG>(++references);
  }
  ULONG STDMETHODCALLTYPE Release() override {
    ++releases;
    return static_cast<ULONG>(--references);
  }
  int STDMETHODCALLTYPE Answer() override { return 42; }

  long references = 1;  // the creator's, as CoCreateInstance hands it out
  int addRefs = 0;
  int releases = 0;
};

}  // namespace mirelo::test
