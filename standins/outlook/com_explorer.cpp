/*
 * Wraps a seam explorer as the COM _Explorer interface. Folder and selection reads go to the
 * explorer itself. Command bars, activation, closing and the caption need the explorer to also be
 * an ExplorerEventSource; that cast is made once at construction and kept in window_. The same
 * cast, made in EventsOf, decides whether clients can connect to its events, and a plain explorer
 * gets an empty event list.
 */
#include "standins/outlook/com_objects.h"
#include "standins/outlook/com_return.h"
#include "standins/outlook/connection_points.h"
#include "standins/outlook/dispatch_object.h"

namespace mirelo::outlook_standin {
namespace {

// The events of an explorer that has them; none for one that has not.
std::vector<std::shared_ptr<EventSinks>> EventsOf(
    const std::shared_ptr<outlook::Explorer>& explorer) {
  // A null explorer, or one of another kind, gives a null source here and so no events.
  const auto source = std::dynamic_pointer_cast<ExplorerEventSource>(explorer);
  if (!source) return {};
  return {source->ExplorerEvents()};
}

class ComExplorer : public EventSourceObject<_Explorer> {
 public:
  // explorer is read three times. EventsOf borrows it for the base and explorer_ copies it, so
  // only the last initializer may move it; reordering these would hand a moved-from pointer to the
  // cast.
  explicit ComExplorer(std::shared_ptr<outlook::Explorer> explorer)
      : EventSourceObject(EventsOf(explorer)),
        explorer_(explorer),
        window_(std::dynamic_pointer_cast<ExplorerEventSource>(std::move(explorer))) {}

  HRESULT STDMETHODCALLTYPE get_CurrentFolder(MAPIFolder** value) override {
    return Return(value, [&] { return MakeFolder(explorer_->CurrentFolder()); });
  }
  HRESULT STDMETHODCALLTYPE get_Selection(Selection** value) override {
    return Return(value, [&] { return MakeSelection(explorer_->GetSelection()); });
  }
  HRESULT STDMETHODCALLTYPE get_CommandBars(::CommandBars** value) override {
    return Return(value, [&] { return MakeCommandBars(Window().Bars()); });
  }
  HRESULT STDMETHODCALLTYPE Activate() override {
    return Guard([&] { Window().Activate(); });
  }
  HRESULT STDMETHODCALLTYPE Close() override {
    return Guard([&] { Window().Close(); });
  }
  HRESULT STDMETHODCALLTYPE get_Caption(BSTR* value) override {
    return Return(value, [&] { return Window().Caption(); });
  }

 private:
  ExplorerEventSource& Window() const {
    // The window members therefore fail with E_NOTIMPL on an explorer that is not an event source,
    // instead of dereferencing a null window_.
    if (!window_) throw outlook::ComError(E_NOTIMPL, u"This explorer has no window");
    return *window_;
  }

  std::shared_ptr<outlook::Explorer> explorer_;
  std::shared_ptr<ExplorerEventSource> window_;
};

}  // namespace

platform::ComPtr<_Explorer> MakeExplorer(std::shared_ptr<outlook::Explorer> explorer) {
  if (!explorer) return nullptr;
  return DispatchObject<_Explorer>::Create<ComExplorer>(std::move(explorer));
}

}  // namespace mirelo::outlook_standin
