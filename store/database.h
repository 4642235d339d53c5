#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/unique_handle.h"

struct sqlite3;
struct sqlite3_stmt;

namespace mirelo::store {

struct StatementTraits {
  using Type = sqlite3_stmt*;
  static constexpr Type Empty() noexcept { return nullptr; }
  static void Close(Type statement) noexcept;
};
using StatementHandle = platform::UniqueHandle<StatementTraits>;

// One SQLite connection.
//
// A failing SQLite call throws outlook::ComError with MAPI_E_CALL_FAILED and
// SQLite's message, the error Outlook raises when its message store fails. This is
// the one place where SQLite's errors become the store's: the engines and the tool
// already catch ComError around every Outlook call and count the item as failed, so
// a locked or damaged file needs no handler of its own above the store. Opening is
// the exception: CalendarStore::Open turns the same failure into StoreError, since
// there is no item to fail yet, only a file that cannot be used.
class Database {
 public:
  // How a file is opened. kReadOnlySnapshot is for a store in a folder this process
  // cannot write: SQLite cannot make the files WAL readers share there, so the store
  // is read as a file no one changes, and every write fails.
  enum class Access { kReadWrite, kReadOnlySnapshot };
  explicit Database(const std::filesystem::path& file, Access access = Access::kReadWrite);
  void Execute(const char* sql);
  int64_t LastInsertId() const;
  bool IsReadOnly() const;
  sqlite3* Handle() const { return connection_.Get(); }

  // Groups the transactions that follow into one outermost transaction, committed
  // whenever a write ends after the group has been open for `span`, and by
  // EndGroups. A transaction costs far more than the item it writes; grouped, each
  // write is still whole or absent (a savepoint of the group), and other programs
  // wait for the store about one span at most.
  void BeginGroups(std::chrono::steady_clock::duration span);
  // Commits the open group. Throws when writes of a group that had succeeded could
  // not be kept (an I/O error rolled the group back).
  void EndGroups();

 private:
  friend class Transaction;
  friend class Statement;
  // Commits the group when its span is over and opens the next.
  void RollGroup() noexcept;
  int transactionDepth_ = 0;
  std::optional<std::chrono::steady_clock::duration> groupSpan_;
  std::chrono::steady_clock::time_point groupStart_;
  struct ConnectionTraits {
    using Type = sqlite3*;
    static constexpr Type Empty() noexcept { return nullptr; }
    static void Close(Type connection) noexcept;
  };
  platform::UniqueHandle<ConnectionTraits> connection_;
  // Finished statements by their text, taken again by the next statement of the same
  // text: preparing costs more than running most of them. Declared after the
  // connection, so that they are finalised before it closes.
  struct SqlHash {
    using is_transparent = void;
    size_t operator()(std::string_view sql) const { return std::hash<std::string_view>{}(sql); }
  };
  std::unordered_map<std::string, std::vector<StatementHandle>, SqlHash, std::equal_to<>> idle_;
};

// A prepared statement; parameters are 1-based as in SQLite. It is prepared once per
// connection and text: when done it goes back to its database, reset, for the next
// statement of the same text. Several of one text may be open at once (a statement
// run while another of its kind is being stepped gets a new one).
class Statement {
 public:
  Statement(Database& database, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement& Bind(int index, int64_t value);
  Statement& Bind(int index, double value);
  Statement& Bind(int index, std::string_view text);
  Statement& BindBlob(int index, std::string_view bytes);
  Statement& BindNull(int index);
  // True while a row is available.
  bool Step();
  void Run();  // for statements without rows
  void Reset();

  bool IsNull(int column) const;
  int Type(int column) const;  // SQLITE_INTEGER ...
  int64_t Int(int column) const;
  double Real(int column) const;
  std::string Text(int column) const;
  std::string Blob(int column) const;

 private:
  sqlite3* connection_;
  // Where this statement goes back when done: the idle ones of its text.
  std::vector<StatementHandle>* idle_;
  StatementHandle statement_;
};

// BEGIN IMMEDIATE ... COMMIT; rolled back unless Commit was called, so a write that
// fails half-way leaves nothing behind. Inside another transaction it is a savepoint
// of it: several writes that belong together commit with the outermost one.
class Transaction {
 public:
  explicit Transaction(Database& database);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit();

 private:
  Database& database_;
  bool nested_ = false;
  bool done_ = false;
};

}  // namespace mirelo::store
