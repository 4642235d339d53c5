/*
 * Starts, registers, finds, waits for and kills MireloOutlook.exe, which is looked for in the
 * directory of the running module. RunOutlookServer builds a quoted command line and blocks until
 * the process exits. RegisterOutlookServer is built on it and turns a nonzero status into an
 * exception. OutlookServerProcesses lists running processes by executable name;
 * WaitForOutlookServerToEnd polls that list, and KillProcess takes one of its ids.
 */
#include "tests/support/outlook_server.h"

#include <tlhelp32.h>

#include <stdexcept>
#include <string>
#include <thread>

#include "platform/library.h"
#include "platform/unique_handle.h"

namespace mirelo::test {

std::filesystem::path OutlookServerProgram() {
  return platform::ModuleDirectory() / L"MireloOutlook.exe";
}

DWORD RunOutlookServer(const std::vector<std::wstring>& arguments) {
  // Every part is wrapped in double quotes, so a path or argument containing spaces still reaches
  // the program as one argument.
  std::wstring line = L"\"" + OutlookServerProgram().wstring() + L"\"";
  for (const auto& argument : arguments) line += L" \"" + argument + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  // CreateProcessW may write into its command-line buffer, so it gets the string's own writable
  // data rather than a constant.
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &started)) {
    throw std::runtime_error("MireloOutlook.exe cannot be started: error " +
                             std::to_string(GetLastError()));
  }
  const platform::UniqueKernelHandle process(started.hProcess);
  const platform::UniqueKernelHandle thread(started.hThread);
  WaitForSingleObject(process.Get(), INFINITE);
  // Preset to all ones so that, if GetExitCodeProcess fails, the caller still sees a nonzero
  // status and RegisterOutlookServer reports failure.
  DWORD status = ~DWORD{0};
  GetExitCodeProcess(process.Get(), &status);
  return status;
}

void RegisterOutlookServer(const std::filesystem::path& store, const std::wstring& version) {
  std::vector<std::wstring> arguments{L"/RegServer", L"--store", store.wstring()};
  if (!version.empty()) {
    arguments.push_back(L"--version");
    arguments.push_back(version);
  }
  if (const DWORD status = RunOutlookServer(arguments); status != 0) {
    throw std::runtime_error("MireloOutlook.exe /RegServer failed with status " +
                             std::to_string(status));
  }
}

std::vector<DWORD> OutlookServerProcesses() {
  struct SnapshotTraits {
    using Type = HANDLE;
    static Type Empty() noexcept { return INVALID_HANDLE_VALUE; }
    static void Close(Type handle) noexcept { CloseHandle(handle); }
  };
  std::vector<DWORD> ids;
  // CreateToolhelp32Snapshot reports failure with INVALID_HANDLE_VALUE rather than null, which is
  // why the traits above name that as the empty value.
  const platform::UniqueHandle<SnapshotTraits> snapshot(
      CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return ids;
  PROCESSENTRY32W entry{};
  // Process32FirstW requires dwSize to be set before the first call.
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more;
       more = Process32NextW(snapshot.Get(), &entry)) {
    // Matched case-insensitively on the file name alone, so any process of that name counts, not
    // just ones this test started.
    if (_wcsicmp(entry.szExeFile, L"MireloOutlook.exe") == 0) ids.push_back(entry.th32ProcessID);
  }
  return ids;
}

bool WaitForOutlookServerToEnd(std::chrono::milliseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  while (!OutlookServerProcesses().empty()) {
    // The deadline is checked only after a snapshot still found a process, so even a zero timeout
    // takes one look and returns true if none runs.
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

bool KillProcess(DWORD id) {
  const platform::UniqueKernelHandle process(
      OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id));
  if (!process) return false;
  // Exit code 99 marks the kill; success then also needs the process to be gone within 10 seconds.
  if (!TerminateProcess(process.Get(), 99)) return false;
  return WaitForSingleObject(process.Get(), 10000) == WAIT_OBJECT_0;
}

}  // namespace mirelo::test
