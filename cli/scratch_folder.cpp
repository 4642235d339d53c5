/*
 * Creates a uniquely named folder under the system temporary folder and deletes it, with its
 * contents, when the object is destroyed.
 */
#include "cli/scratch_folder.h"

#include <cstdint>
#include <random>
#include <string>

namespace mirelo::cli {

ScratchFolder::~ScratchFolder() {
  // Nothing was made when Create never succeeded; removal errors are taken into `error` so the
  // destructor does not throw.
  if (path_.empty()) return;
  std::error_code error;
  std::filesystem::remove_all(path_, error);
}

bool ScratchFolder::Create(std::string_view prefix, std::error_code& error) {
  const auto base = std::filesystem::temp_directory_path(error);
  if (error) return false;
  std::random_device seed;
  std::mt19937_64 random(static_cast<uint64_t>(seed()) << 32 ^ seed());
  // A name taken by another run is tried again rather than shared.
  for (int attempt = 0; attempt < 16; ++attempt) {
    auto candidate = base / (std::string(prefix) + std::to_string(random() % 1000000000000ULL));
    // create_directory returns false without an error when the name exists, so the loop tries a
    // new number; after 16 clashes the result is file_exists.
    if (std::filesystem::create_directory(candidate, error)) {
      path_ = std::move(candidate);
      return true;
    }
    if (error) return false;
  }
  error = std::make_error_code(std::errc::file_exists);
  return false;
}

}  // namespace mirelo::cli
