#pragma once

#include <map>
#include <string>
#include <vector>

namespace mirelo::outlook_host {

// One element of an add-in's ribbon markup: its local name ("tab", "group",
// "button", "menu"), its attributes by local name, and the elements inside it.
struct RibbonElement {
  std::u16string name;
  std::map<std::u16string, std::u16string> attributes;
  std::vector<RibbonElement> children;

  // The attribute's value, or empty.
  std::u16string Attribute(const std::u16string& attribute) const;
  // The control's id: "id", else what follows the prefix of a qualified "idQ" (an id shared
  // by every add-in that uses the same namespace), else "idMso".
  std::u16string Id() const;
};

// The markup's root element (customUI), read with XmlLite, which Windows and Wine
// ship. Throws std::runtime_error when the markup is not well-formed XML or
// XmlLite cannot be had.
RibbonElement ParseRibbonMarkup(const std::u16string& markup);

}  // namespace mirelo::outlook_host
