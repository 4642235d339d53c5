#include "store/database.h"

#include <sqlite3.h>

#include "engine/core/outlook/com_error.h"
#include "engine/core/text_case.h"
#include "platform/path_text.h"
#include "platform/utf.h"
#include "store/subject_fold.h"

namespace mirelo::store {
namespace {

[[noreturn]] void Fail(sqlite3* connection, int code) {
  throw outlook::ComError(
      outlook::kMapiCallFailed,
      platform::FromUtf8(connection ? sqlite3_errmsg(connection) : sqlite3_errstr(code)));
}

// "file:" URI of a path: the characters a URI gives meaning to are escaped, the
// rest (UTF-8 included) stays as it is.
std::string ImmutableUri(const std::string& path) {
  std::string uri = "file:";
  for (const char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      const auto byte = static_cast<uint8_t>(c);
      uri += '%' + mirelo::HexText(std::span(&byte, 1), true);
    } else {
      uri += c;
    }
  }
  return uri + "?immutable=1";
}

// A connection is used by one thread at a time (the store's objects live in one
// apartment), so SQLite's locks on every call and its allocation counters only
// cost. Set once, before the library starts; a library started elsewhere keeps
// its own setting, which is merely slower.
void ConfigureLibraryOnce() {
  static const bool configured = [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return true;
  }();
  (void)configured;
}

}  // namespace

bool Database::IsReadOnly() const { return sqlite3_db_readonly(connection_.Get(), "main") == 1; }

void Database::ConnectionTraits::Close(Type connection) noexcept { sqlite3_close_v2(connection); }

Database::Database(const std::filesystem::path& file, Access access) {
  // SQLite takes UTF-8 file names on every system. It hands out a connection even
  // when opening fails, to carry the message; the owner closes that one too.
  ConfigureLibraryOnce();
  const std::string name = platform::PathToUtf8(file);
  const int code =
      access == Access::kReadWrite
          ? sqlite3_open_v2(name.c_str(), connection_.Put(),
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr)
          : sqlite3_open_v2(ImmutableUri(name).c_str(), connection_.Put(),
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
  if (code != SQLITE_OK) Fail(connection_.Get(), code);
  // Another process (a second mirelo, the add-in) may hold a write lock briefly.
  sqlite3_busy_timeout(connection_.Get(), 5000);
  if (const int registered = RegisterSubjectFold(connection_.Get()); registered != SQLITE_OK)
    Fail(connection_.Get(), registered);
}

void Database::Execute(const char* sql) {
  const int code = sqlite3_exec(connection_.Get(), sql, nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) Fail(connection_.Get(), code);
}

int64_t Database::LastInsertId() const { return sqlite3_last_insert_rowid(connection_.Get()); }

void StatementTraits::Close(Type statement) noexcept { sqlite3_finalize(statement); }

Statement::Statement(Database& database, std::string_view sql) : connection_(database.Handle()) {
  auto slot = database.idle_.find(sql);
  if (slot == database.idle_.end()) slot = database.idle_.emplace(std::string(sql), 0).first;
  // Elements of an unordered_map stay where they are while others are added.
  idle_ = &slot->second;
  if (!idle_->empty()) {
    statement_ = std::move(idle_->back());
    idle_->pop_back();
    return;
  }
  const int code = sqlite3_prepare_v2(connection_, sql.data(), static_cast<int>(sql.size()),
                                      statement_.Put(), nullptr);
  if (code != SQLITE_OK) Fail(connection_, code);
}

Statement::~Statement() {
  // A reset statement holds no read transaction and no bound text.
  sqlite3_reset(statement_.Get());
  sqlite3_clear_bindings(statement_.Get());
  try {
    idle_->push_back(std::move(statement_));
  } catch (...) {
    // Without memory for the cache the statement is finalised instead.
  }
}

Statement& Statement::Bind(int index, int64_t value) {
  const int code = sqlite3_bind_int64(statement_.Get(), index, value);
  if (code != SQLITE_OK) Fail(connection_, code);
  return *this;
}

Statement& Statement::Bind(int index, double value) {
  const int code = sqlite3_bind_double(statement_.Get(), index, value);
  if (code != SQLITE_OK) Fail(connection_, code);
  return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
  const int code = sqlite3_bind_text64(statement_.Get(), index, text.data(), text.size(),
                                       SQLITE_TRANSIENT, SQLITE_UTF8);
  if (code != SQLITE_OK) Fail(connection_, code);
  return *this;
}

Statement& Statement::BindBlob(int index, std::string_view bytes) {
  // A zero-length blob still binds as a blob, not as NULL.
  const int code = sqlite3_bind_blob64(statement_.Get(), index, bytes.empty() ? "" : bytes.data(),
                                       bytes.size(), SQLITE_TRANSIENT);
  if (code != SQLITE_OK) Fail(connection_, code);
  return *this;
}

Statement& Statement::BindNull(int index) {
  const int code = sqlite3_bind_null(statement_.Get(), index);
  if (code != SQLITE_OK) Fail(connection_, code);
  return *this;
}

bool Statement::Step() {
  const int code = sqlite3_step(statement_.Get());
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  Fail(connection_, code);
}

void Statement::Run() {
  while (Step()) {
  }
}

void Statement::Reset() {
  sqlite3_reset(statement_.Get());
  sqlite3_clear_bindings(statement_.Get());
}

bool Statement::IsNull(int column) const {
  return sqlite3_column_type(statement_.Get(), column) == SQLITE_NULL;
}

int Statement::Type(int column) const { return sqlite3_column_type(statement_.Get(), column); }

int64_t Statement::Int(int column) const { return sqlite3_column_int64(statement_.Get(), column); }

double Statement::Real(int column) const { return sqlite3_column_double(statement_.Get(), column); }

std::string Statement::Text(int column) const {
  const auto* text = sqlite3_column_text(statement_.Get(), column);
  const int size = sqlite3_column_bytes(statement_.Get(), column);
  if (!text) return {};
  return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
}

std::string Statement::Blob(int column) const {
  const void* data = sqlite3_column_blob(statement_.Get(), column);
  const int size = sqlite3_column_bytes(statement_.Get(), column);
  if (!data) return {};
  return std::string(static_cast<const char*>(data), static_cast<size_t>(size));
}

Transaction::Transaction(Database& database)
    : database_(database), nested_(database.transactionDepth_ > 0) {
  // SQLite ends a transaction by itself after some failures (a full disk, an I/O
  // error). A savepoint opened then would start a transaction of its own and commit
  // outside the batch it belongs to.
  if (nested_ && sqlite3_get_autocommit(database_.Handle()))
    throw outlook::ComError(outlook::kMapiCallFailed,
                            u"The transaction this write belongs to has been rolled back.");
  // Prepared once and kept, as every statement: an item's save is a savepoint of the
  // import's group, and parsing its text again each time costs more than the rest.
  Statement(database_, nested_ ? "SAVEPOINT nested" : "BEGIN IMMEDIATE").Run();
  ++database_.transactionDepth_;
}

Transaction::~Transaction() {
  if (done_) return;
  --database_.transactionDepth_;
  try {
    database_.Execute(nested_ ? "ROLLBACK TO nested; RELEASE nested" : "ROLLBACK");
  } catch (...) {
    // SQLite has rolled back by itself when the failure was fatal to the transaction.
  }
}

void Transaction::Commit() {
  Statement(database_, nested_ ? "RELEASE nested" : "COMMIT").Run();
  --database_.transactionDepth_;
  done_ = true;
  if (nested_ && database_.transactionDepth_ == 1) database_.RollGroup();
}

void Database::BeginGroups(std::chrono::steady_clock::duration span) {
  if (transactionDepth_ != 0 || groupSpan_)
    throw outlook::ComError(outlook::kMapiCallFailed,
                            u"Writes cannot be grouped inside another transaction.");
  Execute("BEGIN IMMEDIATE");
  transactionDepth_ = 1;
  groupSpan_ = span;
  groupStart_ = std::chrono::steady_clock::now();
}

void Database::EndGroups() {
  if (!groupSpan_) return;
  groupSpan_.reset();
  --transactionDepth_;
  // After an I/O error SQLite has rolled the group back by itself, and with it
  // writes that had succeeded: that must not pass unnoticed.
  if (sqlite3_get_autocommit(connection_.Get()))
    throw outlook::ComError(outlook::kMapiCallFailed,
                            u"The store could not keep the last writes it had accepted.");
  Execute("COMMIT");
}

void Database::RollGroup() noexcept {
  if (!groupSpan_ || std::chrono::steady_clock::now() - groupStart_ < *groupSpan_) return;
  // The write that has just ended succeeded: a failure here is not its own. A group
  // that cannot commit is tried again after the next write and by EndGroups, which
  // reports it; when SQLite has rolled it back, the writes that follow fail (see
  // Transaction) rather than build on what is gone.
  try {
    Execute("COMMIT");
  } catch (const outlook::ComError&) {
    return;
  }
  try {
    Execute("BEGIN IMMEDIATE");
    groupStart_ = std::chrono::steady_clock::now();
  } catch (const outlook::ComError&) {
    // The writes that follow are transactions of their own again.
    groupSpan_.reset();
    --transactionDepth_;
  }
}

}  // namespace mirelo::store
