/*
 * Tests the guard macros, which run a body and turn any escaping exception into one error log
 * record plus a failure result. MIRELO_GUARDED returns the given failure value,
 * MIRELO_GUARDED_VOID only stops and logs, and MIRELO_GUARDED_COM returns the ComError's own
 * status or kEFail. Each case opens its own LogCapture first, so only the records of that one call
 * are read.
 */
#include "engine/core/exception_guard.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string_view>

#include "tests/support/log_capture.h"

namespace {

using mirelo::outlook::ComError;
using mirelo::test::LogCapture;

// A nonzero success status: getting it back unchanged shows the COM guard passes success through
// rather than returning a value of its own.
constexpr mirelo::outlook::HResult kSFalse = 1;

// These compile-time checks require each guard expression to be noexcept, even though the lambdas
// inside are not.
static_assert(noexcept(MIRELO_GUARDED("A::B", -1, [] { return 0; })));
static_assert(noexcept(MIRELO_GUARDED_VOID("A::B", [] {})));
static_assert(noexcept(MIRELO_GUARDED_COM("A::B", [] { return kSFalse; })));

// SourceFileName is constexpr and strips both slash and backslash directories, which is why
// records show only "file(exception_guard_test.cpp)".
static_assert(std::string_view(mirelo::SourceFileName("/work/tree/engine/a.cpp")) == "a.cpp");
static_assert(std::string_view(mirelo::SourceFileName("C:\\src\\engine\\b.cpp")) == "b.cpp");
static_assert(std::string_view(mirelo::SourceFileName("c.cpp")) == "c.cpp");

// One row per kind of escape; code and text are compared with the single record the guard writes.
struct Escape {
  const char* name;
  std::function<int()> body;
  int result;        // what the guard returns (-1: the failure value)
  const char* code;  // of the one record, or nullptr for none
  const char* text;
};

// The ComError's UTF-16 message with its non-ASCII dash must reach the record as UTF-8, while the
// other exception types give code zero and a fixed text.
const Escape kEscapes[] = {
    {"nothing thrown", [] { return 7; }, 7, nullptr, nullptr},
    {"ComError",
     []() -> int {
       throw ComError(mirelo::outlook::kMapiNotFound, u"Element verschoben \u2013 weg");
     },
     -1, "0x8004010F",
     "_com_error(Element verschoben \xE2\x80\x93 weg), file(exception_guard_test.cpp)"},
    {"standard exception", []() -> int { throw std::runtime_error("boom"); }, -1, "0x00000000",
     "CATCHED EXCEPTION! file(exception_guard_test.cpp)"},
    {"anything else", []() -> int { throw 42; }, -1, "0x00000000",
     "CATCHED EXCEPTION! file(exception_guard_test.cpp)"},
};

TEST(ExceptionGuard, LogsWhatEscapesAndReturnsTheFailureValue) {
  for (const auto& escape : kEscapes) {
    // A fresh capture per row keeps records of earlier rows out of the count.
    LogCapture log;
    EXPECT_EQ(MIRELO_GUARDED("CvCalExport::ExportItem", -1, escape.body), escape.result)
        << escape.name;
    const auto records = log.Records();
    // A null code marks the row where nothing throws: the guard returns the body's value and
    // writes no record.
    if (!escape.code) {
      EXPECT_TRUE(records.empty()) << escape.name;
      continue;
    }
    ASSERT_EQ(records.size(), 1u) << escape.name;
    EXPECT_EQ(records[0].level, "error") << escape.name;
    EXPECT_EQ(records[0].source, "CvCalExport::ExportItem") << escape.name;
    EXPECT_EQ(records[0].code, escape.code) << escape.name;
    EXPECT_EQ(records[0].text, escape.text) << escape.name;
  }
}

// The void guard still lets the body run up to the throw, then swallows the ComError and logs it
// under the source name given.
TEST(ExceptionGuard, ABoundaryWithoutResultStillStopsAndLogs) {
  LogCapture log;
  bool ran = false;
  MIRELO_GUARDED_VOID("CommandWindow::WindowProc", [&] {
    ran = true;
    throw ComError(mirelo::outlook::kEFail, u"Fehler");
  });
  EXPECT_TRUE(ran);
  const auto records = log.Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].source, "CommandWindow::WindowProc");
  EXPECT_EQ(records[0].text, "_com_error(Fehler), file(exception_guard_test.cpp)");
}

// Statuses by outcome: success unchanged, a failing ComError keeps its own status, and kEFail both
// for a ComError whose status claims success and for any other exception.
TEST(ExceptionGuard, AComMethodReturnsTheStatusOfTheFailure) {
  const struct {
    const char* name;
    std::function<mirelo::outlook::HResult()> body;
    mirelo::outlook::HResult result;
  } cases[] = {
      {"success passes through", [] { return kSFalse; }, kSFalse},
      {"a failed call's own status",
       []() -> mirelo::outlook::HResult {
         throw ComError(mirelo::outlook::kDispBadIndex, u"Array index out of bounds.");
       },
       mirelo::outlook::kDispBadIndex},
      {"a ComError that claims success",
       []() -> mirelo::outlook::HResult { throw ComError(mirelo::outlook::kSOk, u"odd"); },
       mirelo::outlook::kEFail},
      {"another exception", []() -> mirelo::outlook::HResult { throw std::bad_alloc(); },
       mirelo::outlook::kEFail},
  };
  for (const auto& c : cases) {
    LogCapture log;
    EXPECT_EQ(MIRELO_GUARDED_COM("Connect::OnConnection", c.body), c.result) << c.name;
    // A record is expected exactly when the result differs from the success status, so only
    // failures log.
    EXPECT_EQ(log.Records().size(), c.result == kSFalse ? 0u : 1u) << c.name;
  }
}

}  // namespace
