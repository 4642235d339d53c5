#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>
#include <ocidl.h>
#include <olectl.h>

#include <memory>
#include <vector>

#include "platform/win32/com_apartment.h"
#include "platform/win32/com_object.h"
#include "platform/win32/com_ptr.h"
#include "standins/outlook/com_objects.h"
#include "store/calendar_store.h"
#include "tests/addin/stack_dispatch.h"
#include "tests/support/temp_dir.h"

// Outlook's events through connection points: a sink advised on the application
// (or its Explorers) hears each event raised until it unadvises, and one sink's
// failure keeps the event from none of the others.
namespace {

using mirelo::outlook_standin::ApplicationEventSinks;
using mirelo::outlook_standin::MakeApplication;
using platform::ComPtr;

// Dispatch ids the tests raise; CountingSink records each id exactly as given, so expectations
// compare against these constants.
constexpr DISPID kQuit = 0xF007;
constexpr DISPID kNewExplorer = 0xF001;

// Counts the calls of each dispatch id and answers `status`.
class CountingSink : public mirelo::test::StackDispatch {
 public:
  // Every Invoke answers `status_`, so a sink built with E_FAIL shows whether one failing sink
  // stops delivery to the sinks advised after it.
  explicit CountingSink(HRESULT status) : status_(status) {}
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*,
                                   EXCEPINFO*, UINT*) override {
    calls.push_back(id);
    // A call without parameters is recorded as 0 arguments, not skipped, so `arguments` stays the
    // same length as `calls`.
    arguments.push_back(parameters ? parameters->cArgs : 0);
    return status_;
  }

  // Filled in arrival order; tests compare whole vectors, so any extra or repeated delivery fails
  // them.
  std::vector<DISPID> calls;
  std::vector<UINT> arguments;

 private:
  HRESULT status_;
};

// An object that is no sink at all.
class NoSink : public platform::ComObjectCountedBy<platform::CountedByNobody, IUnknown> {};

class OutlookEvents : public ::testing::Test {
 protected:
  // The apartment must be initialized before any COM object is made, so a failed status stops the
  // test here.
  void SetUp() override {
    ASSERT_HRESULT_SUCCEEDED(apartment_.Status());
    store_ = mirelo::store::CalendarStore::Open(dir_ / "calendar.mirelo");
    // `events_` is passed in so the test can raise through the same sinks the application's
    // connection points serve.
    application_ = MakeApplication(store_->Application(), u"11.0.0.5510", events_);
  }

  // Returns an empty pointer when the object has no container or no point for `events`, recording
  // a non-fatal failure rather than stopping the test.
  ComPtr<IConnectionPoint> PointOf(IUnknown* source, REFIID events) {
    ComPtr<IConnectionPointContainer> container;
    EXPECT_HRESULT_SUCCEEDED(
        source->QueryInterface(IID_IConnectionPointContainer, container.PutVoid()));
    ComPtr<IConnectionPoint> point;
    if (container) {
      EXPECT_HRESULT_SUCCEEDED(container->FindConnectionPoint(events, point.Put()));
    }
    return point;
  }

  void Raise(DISPID id, const std::shared_ptr<mirelo::outlook_standin::EventSinks>& sinks) {
    std::vector<VARIANT> none;
    sinks->Raise(id, none);
  }

  // Declared first, so it is constructed before and destroyed after every COM member below.
  platform::ComApartment apartment_;
  mirelo::test::TempDir dir_;
  std::shared_ptr<mirelo::store::CalendarStore> store_;
  ApplicationEventSinks events_ = ApplicationEventSinks::Make();
  ComPtr<_Application> application_;
};

TEST_F(OutlookEvents, ReachEveryAdvisedSinkUntilItUnadvises) {
  CountingSink failing(E_FAIL), second(S_OK);
  const auto point = PointOf(application_.Get(), __uuidof(ApplicationEvents));
  ASSERT_TRUE(point);
  DWORD first = 0, other = 0;
  // Two advisings of different sinks must get distinct cookies, so either can later be unadvised
  // alone.
  ASSERT_HRESULT_SUCCEEDED(point->Advise(&failing, &first));
  ASSERT_HRESULT_SUCCEEDED(point->Advise(&second, &other));
  EXPECT_NE(first, other);

  Raise(kQuit, events_.application);
  EXPECT_EQ(failing.calls, std::vector<DISPID>{kQuit});
  EXPECT_EQ(second.calls, std::vector<DISPID>{kQuit}) << "the first sink's failure stopped it";

  ASSERT_HRESULT_SUCCEEDED(point->Unadvise(other));
  Raise(kQuit, events_.application);
  // The failing sink was called twice, once per raise, while the unadvised one stays at 1.
  EXPECT_EQ(failing.calls.size(), 2u);
  EXPECT_EQ(second.calls.size(), 1u) << "an unadvised sink still hears events";
  EXPECT_EQ(second.references, 0) << "the unadvised sink was not let go";

  // A cookie already unadvised is unknown to the point, as is one never issued.
  EXPECT_EQ(point->Unadvise(other), CONNECT_E_NOCONNECTION);
  ASSERT_HRESULT_SUCCEEDED(point->Unadvise(first));
  // Unadvising releases the sink's reference, bringing its count back to zero.
  EXPECT_EQ(failing.references, 0);
}

// A point found again, or through another object of the same application, serves
// the same sinks: Outlook's clients advise through one and unadvise through another.
TEST_F(OutlookEvents, EveryPointOfAnEventInterfaceSharesItsSinks) {
  CountingSink sink(S_OK);
  ComPtr<_Explorers> explorers;
  ASSERT_HRESULT_SUCCEEDED(application_->get_Explorers(explorers.Put()));
  DWORD cookie = 0;
  ASSERT_HRESULT_SUCCEEDED(
      PointOf(explorers.Get(), __uuidof(ExplorersEvents))->Advise(&sink, &cookie));

  ComPtr<_Explorers> again;
  ASSERT_HRESULT_SUCCEEDED(application_->get_Explorers(again.Put()));
  // An event raised on the application's sinks must not reach a sink advised only for Explorers
  // events, so `calls` holds just the one NewExplorer.
  Raise(kNewExplorer, events_.explorers);
  Raise(kQuit, events_.application);
  EXPECT_EQ(sink.calls, std::vector<DISPID>{kNewExplorer});
  ASSERT_HRESULT_SUCCEEDED(PointOf(again.Get(), __uuidof(ExplorersEvents))->Unadvise(cookie));
  Raise(kNewExplorer, events_.explorers);
  EXPECT_EQ(sink.calls.size(), 1u);
}

TEST_F(OutlookEvents, PointsAnswerWhatTheyServe) {
  const auto point = PointOf(application_.Get(), __uuidof(ApplicationEvents));
  ASSERT_TRUE(point);
  IID iid{};
  ASSERT_HRESULT_SUCCEEDED(point->GetConnectionInterface(&iid));
  EXPECT_TRUE(IsEqualIID(iid, __uuidof(ApplicationEvents)));
  ComPtr<IConnectionPointContainer> container;
  ASSERT_HRESULT_SUCCEEDED(point->GetConnectionPointContainer(container.Put()));
  ComPtr<IConnectionPointContainer> own;
  ASSERT_HRESULT_SUCCEEDED(
      application_->QueryInterface(IID_IConnectionPointContainer, own.PutVoid()));
  EXPECT_EQ(container.Get(), own.Get());

  ComPtr<IConnectionPoint> none;
  // The application's container serves no Explorers events, and the out pointer must come back
  // empty.
  EXPECT_EQ(own->FindConnectionPoint(__uuidof(ExplorersEvents), none.Put()),
            CONNECT_E_NOCONNECTION);
  EXPECT_FALSE(none);

  NoSink notASink;
  DWORD cookie = 7;
  // NoSink implements only IUnknown, so Advise refuses it and resets the cookie from 7 to 0.
  EXPECT_EQ(point->Advise(&notASink, &cookie), CONNECT_E_CANNOTCONNECT);
  EXPECT_EQ(cookie, 0u);
  EXPECT_EQ(point->Unadvise(12345), CONNECT_E_NOCONNECTION);
}

}  // namespace
