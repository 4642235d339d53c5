#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/run.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>

#include "platform/unique_handle.h"
#include "platform/utf.h"
#include "platform/win32/com_apartment.h"

// CommandLineToArgvW hands out one LocalAlloc block for the array and its strings.
struct ArgvTraits {
  using Type = LPWSTR*;
  static Type Empty() noexcept { return nullptr; }
  static void Close(Type argv) noexcept { LocalFree(argv); }
};

// Windows hands the program its arguments in the ANSI code page; the wide command
// line keeps every character, which the tool then carries as UTF-8.
static std::vector<std::string> Arguments(int, char**) {
  std::vector<std::string> args;
  int count = 0;
  const platform::UniqueHandle<ArgvTraits> wide(CommandLineToArgvW(GetCommandLineW(), &count));
  if (!wide) return args;
  for (int i = 1; i < count; ++i)
    args.push_back(platform::ToUtf8(platform::FromWide(wide.Get()[i], wcslen(wide.Get()[i]))));
  return args;
}
#else
static std::vector<std::string> Arguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}
#endif

// Whatever a command did not foresee still ends in a message and a failure status,
// never in an abort that leaves the user without a word.
int main(int argc, char** argv) {
#ifdef _WIN32
  // "--outlook" reaches Outlook over COM. The apartment outlives the command, so
  // that every object the command held is released while COM still runs.
  const platform::ComApartment apartment;
#endif
  try {
    return mirelo::cli::RunMirelo(Arguments(argc, argv), std::cout, std::cerr);
  } catch (const std::exception& error) {
    std::cerr << "mirelo: " << error.what() << '\n';
  } catch (...) {
    std::cerr << "mirelo: an unexpected error ended the command\n";
  }
  return mirelo::cli::kExitItemsFailed;
}
