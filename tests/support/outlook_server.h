#pragma once

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

// The stand-in's server program, MireloOutlook.exe beside the test, as tests and
// benchmarks drive it in their own Wine prefix.
namespace mirelo::test {

std::filesystem::path OutlookServerProgram();

// Runs the program with `arguments`, waits, and returns its exit status; throws
// std::runtime_error when it cannot be started.
DWORD RunOutlookServer(const std::vector<std::wstring>& arguments);

// Registers the program for "Outlook.Application" over `store`, reporting `version`
// when one is given; throws std::runtime_error when it cannot.
void RegisterOutlookServer(const std::filesystem::path& store, const std::wstring& version = {});

// The ids of the server's running processes.
std::vector<DWORD> OutlookServerProcesses();

// True once no server process runs, false if one still does after `timeout`.
bool WaitForOutlookServerToEnd(std::chrono::milliseconds timeout);

// Ends the process `id` at once, as a crash would; false when it cannot.
bool KillProcess(DWORD id);

}  // namespace mirelo::test
