/*
 * Places the default store file inside the platform's user data folder.
 */
#include "store/default_store.h"

#include "platform/user_data.h"

namespace mirelo::store {

std::filesystem::path DefaultStorePath() {
  return platform::UserDataDirectory() / "calendar.mirelo";
}

}  // namespace mirelo::store
