/*
 * Wraps ExportFile with the run's folder, version and overwrite choice, and turns file errors into
 * one log line each plus at most one user message per run. Create, Write and Commit each report
 * their own failures. A failed write marks the open file broken, and disk-level errors set the
 * flag that DiskFailed reports.
 */
#include "engine/export/export_output.h"

#include <initializer_list>

#include "engine/core/default_strings.h"
#include "engine/core/log.h"
#include "engine/export/file_naming.h"
#include "platform/path_text.h"
#include "platform/utf.h"

namespace mirelo {
namespace {

// Replaces each "%s" of a message text, in order.
std::u16string FormatMessage(std::u16string text, std::initializer_list<std::u16string> values) {
  size_t at = 0;
  for (const auto& value : values) {
    at = text.find(u"%s", at);
    // Values beyond the last placeholder are dropped.
    if (at == std::u16string::npos) break;
    text.replace(at, 2, value);
    // Moving past the inserted value keeps a "%s" inside a value from being replaced by a later
    // one.
    at += value.size();
  }
  return text;
}

// A disk that is full, read-only or failing fails every later file as well.
bool IsDiskFailure(const std::error_code& error) {
  return error == std::errc::no_space_on_device || error == std::errc::file_too_large ||
         error == std::errc::read_only_file_system || error == std::errc::io_error;
}

}  // namespace

ExportOutput::ExportOutput(std::u16string directory, CalendarVersion version, bool overwrite,
                           RunInterface& ui)
    : directory_(std::move(directory)), version_(version), overwrite_(overwrite), ui_(ui) {}

std::filesystem::path ExportOutput::Directory() const { return platform::PathFromText(directory_); }

std::filesystem::path ExportOutput::TargetPath(const std::u16string& name) const {
  // Number 0 gives the plain name, so messages name the file as it was meant to be called rather
  // than its temporary name.
  return Directory() / platform::PathFromText(NumberedFileName(name, FileExtension(version_), 0));
}

bool ExportOutput::Create(const std::u16string& name) {
  std::error_code error;
  file_ = ExportFile::Create(Directory(), error);
  if (error) {
    ReportError("create", TargetPath(name), error);
    return false;
  }
  // The name is kept only on success, and later Write and Commit messages refer to it.
  fileName_ = name;
  return true;
}

std::u16string ExportOutput::Commit() {
  std::error_code error;
  const auto path = file_.Commit(Directory(), fileName_, FileExtension(version_), overwrite_,
                                 writtenNames_, error);
  if (path.empty()) {
    ReportError("complete", TargetPath(fileName_), error);
    return {};
  }
  return platform::PathToText(path.filename());
}

bool ExportOutput::Write(const std::string& bytes) {
  std::error_code error;
  if (file_.Write(bytes, error)) return true;
  ReportError("write", TargetPath(fileName_), error);
  broken_ = true;
  return false;
}

void ExportOutput::ReportError(const char* action, const std::filesystem::path& path,
                               const std::error_code& error) {
  LogError("CvCalExport::ExportItem", error.value(), "cannot %s '%s': %s", action,
           platform::PathToUtf8(path).c_str(), error.message().c_str());
  // The disk flag is set for every such error, even after the message has already been shown.
  if (IsDiskFailure(error)) diskFailed_ = true;
  // One message a run: a folder that cannot be written fails every item alike.
  if (errorShown_) return;
  errorShown_ = true;
  ui_.ShowMessage(FormatMessage(DefaultString("IDS_ERR_CREATE_FILE"),
                                {platform::PathToText(path), platform::FromUtf8(error.message())}),
                  DefaultString("IDS_ERR_TITLE"), MessageKind::kError);
}

}  // namespace mirelo
