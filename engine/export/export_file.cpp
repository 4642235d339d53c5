#include "engine/export/export_file.h"

#include <algorithm>
#include <chrono>
#include <string_view>

#include "engine/core/text_case.h"
#include "engine/export/file_naming.h"
#include "platform/guid.h"
#include "platform/path_text.h"

namespace mirelo {
namespace {

// Candidates name(1) ... name(N) tried before a file is given up as unnamable.
constexpr int kMaxFileNumber = 100000;

constexpr std::string_view kTemporaryPrefix = ".mirelo-";
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr size_t kTagLength = 32;  // the hexadecimal text of a GUID's 16 bytes

// A file another export is writing may rest a while: a one-file vCalendar export
// reads every item before its first event, and a message box waits for the user.
// One left alone for a day belongs to no running export.
constexpr std::chrono::hours kLeftoverAge{24};

bool IsTemporaryName(const std::string& name) {
  if (name.size() != kTemporaryPrefix.size() + kTagLength + kTemporarySuffix.size() ||
      !name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix))
    return false;
  const std::string_view tag(name.data() + kTemporaryPrefix.size(), kTagLength);
  return std::all_of(tag.begin(), tag.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace

void ExportFile::RemoveLeftovers(const std::filesystem::path& directory,
                                 std::filesystem::file_time_type runStart) {
  std::error_code error;
  std::filesystem::directory_iterator entries(directory, error);
  if (error) return;
  for (const auto& entry : entries) {
    std::error_code ignored;
    // Other files of the folder may have names the narrow code page cannot hold.
    if (!entry.is_regular_file(ignored) ||
        !IsTemporaryName(platform::PathToUtf8(entry.path().filename())))
      continue;
    const auto written = entry.last_write_time(ignored);
    if (ignored || written > runStart - kLeftoverAge) continue;
    std::filesystem::remove(entry.path(), ignored);
  }
}

ExportFile::~ExportFile() { Discard(); }

ExportFile::ExportFile(ExportFile&& other) noexcept
    : file_(std::move(other.file_)), temporary_(std::move(other.temporary_)) {
  other.temporary_.clear();
}

ExportFile& ExportFile::operator=(ExportFile&& other) noexcept {
  if (this != &other) {
    Discard();
    file_ = std::move(other.file_);
    temporary_ = std::move(other.temporary_);
    other.temporary_.clear();
  }
  return *this;
}

ExportFile ExportFile::Create(const std::filesystem::path& directory, std::error_code& error) {
  ExportFile file;
  const auto path =
      directory / (std::string(kTemporaryPrefix) + HexText(platform::NewGuidBytes(), false) +
                   std::string(kTemporarySuffix));
  file.file_ = platform::OutputFile::Create(path, platform::CreateMode::kNew, error);
  if (!error) file.temporary_ = path;
  return file;
}

bool ExportFile::Write(std::string_view bytes, std::error_code& error) {
  return file_.Write(bytes, error);
}

std::filesystem::path ExportFile::Commit(const std::filesystem::path& directory,
                                         std::u16string_view name, std::u16string_view extension,
                                         bool overwrite, std::set<std::u16string>& runNames,
                                         std::error_code& error) {
  if (!file_.Sync(error) || !file_.Close(error)) {
    Discard();
    return {};
  }
  for (int n = 0; n <= kMaxFileNumber; ++n) {
    const std::u16string candidate = NumberedFileName(name, extension, n);
    // Overwriting replaces the files of earlier runs, never a file of this one.
    // Windows file names do not differ by case; the names of one run are compared so.
    if (runNames.count(AsciiLowerCase(candidate))) continue;
    const auto target = directory / platform::PathFromText(candidate);
    error = platform::RenameFile(temporary_, target, overwrite);
    if (error == std::errc::file_exists) continue;
    if (error) break;
    // Where the system renames by a link and an unlink, a failed unlink would leave
    // the temporary name behind.
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
    temporary_.clear();
    runNames.insert(AsciiLowerCase(candidate));
    return target;
  }
  if (!error) error = std::make_error_code(std::errc::file_exists);
  Discard();
  return {};
}

void ExportFile::Discard() {
  std::error_code ignored;
  file_.Close(ignored);
  if (!temporary_.empty()) std::filesystem::remove(temporary_, ignored);
  temporary_.clear();
}

}  // namespace mirelo
