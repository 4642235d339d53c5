#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace mirelo::store {

// One SQLite connection. SQL failures throw SqlError with SQLite's message.
class Database {
 public:
  explicit Database(const std::filesystem::path& file);
  void Execute(const char* sql);
  int64_t LastInsertId() const;
  sqlite3* Handle() const { return connection_.get(); }
  // Whether a Transaction is open; what is read then may still be rolled back.
  bool InTransaction() const { return transactionDepth_ > 0; }

 private:
  friend class Transaction;
  int transactionDepth_ = 0;
  struct Closer {
    void operator()(sqlite3* connection) const;
  };
  std::unique_ptr<sqlite3, Closer> connection_;
};

class SqlError : public std::runtime_error {
 public:
  SqlError(int code, const std::string& message);
  int Code() const { return code_; }

 private:
  int code_;
};

// A prepared statement; parameters are 1-based as in SQLite.
class Statement {
 public:
  Statement(Database& database, const char* sql);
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
  struct Finalizer {
    void operator()(sqlite3_stmt* statement) const;
  };
  sqlite3* connection_;
  std::unique_ptr<sqlite3_stmt, Finalizer> statement_;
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
