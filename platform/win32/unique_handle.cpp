/*
 * Closes the kernel and file handles held by the unique-handle owners, both with CloseHandle.
 */
#include "platform/unique_handle.h"

#include <windows.h>

namespace platform {

void KernelHandleTraits::Close(Type handle) noexcept { CloseHandle(handle); }

void FileHandleTraits::Close(Type handle) noexcept { CloseHandle(handle); }

}  // namespace platform
