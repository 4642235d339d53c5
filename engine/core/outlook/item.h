#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace mirelo::outlook {

class Folder;

// What every Outlook item offers; the engines find out the kind of an item the way
// they would QueryInterface: std::dynamic_pointer_cast to AppointmentItem or MailItem.
class Item {
 public:
  virtual ~Item() = default;

  virtual int32_t Class() const = 0;           // OlObjectClass
  virtual std::u16string EntryID() const = 0;  // empty until first saved
  virtual std::u16string Subject() const = 0;
  virtual void SetSubject(const std::u16string& subject) = 0;
  virtual std::u16string Body() const = 0;
  virtual void SetBody(const std::u16string& body) = 0;
  virtual std::shared_ptr<Folder> Parent() const = 0;

  virtual void Save() = 0;
  virtual bool Saved() const = 0;  // true when nothing changed since the last save
  virtual void Delete() = 0;
};

}  // namespace mirelo::outlook
