#pragma once

// The entry points of the support library, as it exports them by name. Shared by the
// binding and by our stand-in library, so that both sides agree on every argument.
#include <cstdint>

extern "C" {

// Passed first to every call; the instance handle of the add-in module. Pointer-sized
// so that the 64-bit add-in hands over its whole handle.
typedef uintptr_t LibTavrinContext;

typedef int (*LibTavrinAddAboutMenuFn)(LibTavrinContext, void* explorer);
typedef int (*LibTavrinCreateLogFn)(LibTavrinContext, int, int, int, int, int);
typedef int (*LibTavrinInitFn)(LibTavrinContext instance, int, int, int, int);
typedef int (*LibTavrinInitCompleteFn)(LibTavrinContext);
typedef int (*LibTavrinInitExFn)(LibTavrinContext instance, void* initRecord);
// text and source are UTF-8; level 1 information, 2 warning, 3 error.
typedef int (*LibTavrinLogMsgFn)(LibTavrinContext, const char* text, int32_t code,
                                 const char* source, int level, int detail);
typedef int (*LibTavrinLogMsgExFn)(LibTavrinContext, int, int, int, int, int, int);
typedef int (*LibTavrinReportProblemFn)(LibTavrinContext);
typedef int (*LibTavrinShowAboutFn)(LibTavrinContext);
// topic: a file name inside the library's help folder, or null for the contents.
typedef int (*LibTavrinShowContextHelpFn)(LibTavrinContext, const char* topic);
typedef int (*LibTavrinSetLanguageFn)(LibTavrinContext);

}  // extern "C"
