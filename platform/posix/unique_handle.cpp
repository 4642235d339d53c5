#include "platform/unique_handle.h"

#include <unistd.h>

namespace platform {

// An interrupted close has still released the descriptor on Linux; trying again
// could close one that another thread has just been given.
void FileDescriptorTraits::Close(Type descriptor) noexcept { ::close(descriptor); }

}  // namespace platform
