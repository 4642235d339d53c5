/*
 * Reads an add-in's ribbon markup into a tree of RibbonElement with XmlLite, which is loaded from
 * xmllite.dll on each parse. The markup is copied into an in-memory stream behind a byte-order
 * mark. It is then read node by node with document types refused, and the tree is built with a
 * stack of the elements still open. Any failing XmlLite status becomes a std::runtime_error that
 * names the step and gives the status in hex.
 */
#include "standins/outlook/host/ribbon_markup.h"

#include <windows.h>
#include <objbase.h>
#include <xmllite.h>

#include <stdexcept>
#include <string>

#include "platform/library.h"
#include "platform/win32/com_ptr.h"

namespace mirelo::outlook_host {
namespace {

// MinGW has xmllite.h but no import library for it: the one entry point is taken
// from the DLL at run time.
using CreateReader = HRESULT(WINAPI*)(REFIID, void**, IMalloc*);

// Takes exactly length units and needs no terminator; the cast holds because wchar_t is 16 bits on
// Windows.
std::u16string Text(const wchar_t* text, UINT length) {
  return std::u16string(reinterpret_cast<const char16_t*>(text), length);
}

void Check(HRESULT status, const char* what) {
  if (FAILED(status)) {
    char number[16];
    std::snprintf(number, sizeof number, "%08lX", static_cast<unsigned long>(status));
    throw std::runtime_error(std::string("the ribbon markup: ") + what + " (" + number + ")");
  }
}

// The markup as a stream of UTF-16 with its byte-order mark, which tells XmlLite
// the encoding whatever the markup's declaration says.
platform::ComPtr<IStream> StreamOf(const std::u16string& markup) {
  platform::ComPtr<IStream> stream;
  // With no handle given and TRUE, the stream allocates its own memory and frees it when released.
  Check(CreateStreamOnHGlobal(nullptr, TRUE, stream.Put()), "no stream");
  const char16_t mark = 0xFEFF;
  Check(stream->Write(&mark, sizeof mark, nullptr), "cannot be copied");
  Check(stream->Write(markup.data(), static_cast<ULONG>(markup.size() * sizeof(char16_t)), nullptr),
        "cannot be copied");
  LARGE_INTEGER start{};
  // Without rewinding, the reader would start at the end of what was written and find nothing.
  Check(stream->Seek(start, STREAM_SEEK_SET, nullptr), "cannot be read");
  return stream;
}

}  // namespace

std::u16string RibbonElement::Attribute(const std::u16string& attribute) const {
  const auto found = attributes.find(attribute);
  return found == attributes.end() ? std::u16string() : found->second;
}

std::u16string RibbonElement::Id() const {
  if (auto id = Attribute(u"id"); !id.empty()) return id;
  if (auto qualified = Attribute(u"idQ"); !qualified.empty()) {
    // "x:Save" gives "Save". With no colon, find returns npos, npos + 1 wraps to 0, and the whole
    // value is returned.
    return qualified.substr(qualified.find(u':') + 1);
  }
  return Attribute(u"idMso");
}

RibbonElement ParseRibbonMarkup(const std::u16string& markup) {
  // Declared before the reader, so the reader is released before the DLL is unloaded at return.
  const auto library = platform::Library::LoadFile(L"xmllite.dll");
  const auto create = reinterpret_cast<CreateReader>(library.Symbol("CreateXmlReader"));
  if (!create) throw std::runtime_error("XmlLite is not there to read the ribbon markup");
  platform::ComPtr<IXmlReader> reader;
  Check(create(__uuidof(IXmlReader), reader.PutVoid(), nullptr), "no reader");
  // An add-in's markup never needs a document type; one would be hostile.
  Check(reader->SetProperty(XmlReaderProperty_DtdProcessing, DtdProcessing_Prohibit), "no reader");
  Check(reader->SetInput(StreamOf(markup).Get()), "cannot be read");

  RibbonElement root;
  // The elements open around the one being read, innermost last.
  std::vector<RibbonElement*> open;
  XmlNodeType type;
  HRESULT status;
  while ((status = reader->Read(&type)) == S_OK) {
    if (type == XmlNodeType_Element) {
      const wchar_t* name = nullptr;
      UINT length = 0;
      Check(reader->GetLocalName(&name, &length), "an element without a name");
      // The first element becomes the root. A second top-level element, seen when nothing is open
      // and the root already has a name, throws.
      RibbonElement* element = &root;
      if (!open.empty()) {
        open.back()->children.emplace_back();
        // Pointers in open stay valid because only the innermost open element's children ever
        // grow, and an earlier sibling has already been popped before the next one is added.
        element = &open.back()->children.back();
      } else if (!root.name.empty()) {
        throw std::runtime_error("the ribbon markup has more than one root element");
      }
      element->name = Text(name, length);
      // Read before the attribute loop moves the reader off the element.
      const bool empty = reader->IsEmptyElement();
      for (HRESULT more = reader->MoveToFirstAttribute(); more == S_OK;
           more = reader->MoveToNextAttribute()) {
        const wchar_t* value = nullptr;
        UINT valueLength = 0;
        Check(reader->GetLocalName(&name, &length), "an attribute without a name");
        const std::u16string attribute = Text(name, length);
        Check(reader->GetValue(&value, &valueLength), "an attribute without a value");
        element->attributes[attribute] = Text(value, valueLength);
      }
      // A self-closing element such as <button/> has no EndElement, so it is never pushed.
      if (!empty) open.push_back(element);
    } else if (type == XmlNodeType_EndElement) {
      if (!open.empty()) open.pop_back();
    }
  }
  // Read ends with S_FALSE at the end of input; any failing status means the XML is not well
  // formed.
  Check(status, "not well-formed");
  // Reached when the input held no element at all.
  if (root.name.empty()) throw std::runtime_error("the ribbon markup is empty");
  return root;
}

}  // namespace mirelo::outlook_host
