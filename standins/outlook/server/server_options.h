#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace mirelo::outlook_server {

// The Outlook versions the stand-in can play, as Application.Version reports them:
// 2000, 2002, 2003, 2007 and 2010.
inline constexpr const char16_t* kVersions[] = {u"9.0.0.2711", u"10.0.0.2627", u"11.0.0.5510",
                                                u"12.0.4518.1014", u"14.0.4760.1000"};
// Outlook 2010: the newest the add-in serves, and the one with a ribbon.
inline constexpr const char16_t* kDefaultVersion = u"14.0.4760.1000";

enum class ServerAction {
  kServe,       // run as COM started us (-Embedding) or as a user did
  kRegister,    // /RegServer
  kUnregister,  // /UnregServer
  kHelp,
};

struct ServerOptions {
  ServerAction action = ServerAction::kServe;
  // Started by COM for a client (-Embedding), not by a user.
  bool embedded = false;
  // Empty: the embedded default store, as the command-line tool uses it.
  std::filesystem::path store;
  std::u16string version = kDefaultVersion;
  // Started by a user (not by COM): the host, which loads the add-ins and runs until
  // it quits. It starts headless unless `explorer`; `script` is run once the add-ins
  // have started; `log` records what the host did and what the add-ins answered.
  bool explorer = false;
  std::filesystem::path script;
  std::filesystem::path log;
};

// The program's arguments without its own name. Options are taken in either of
// Windows' forms, "/RegServer" or "-RegServer", without regard to case; "--store",
// "--version", "--script" and "--log" take their value as the next argument or
// after "=". Throws
// std::invalid_argument with a message for the user on anything else.
ServerOptions ParseServerOptions(const std::vector<std::u16string>& arguments);

// The options a registered server is started with, as LocalServer32 holds them
// after the program's quoted path: those that differ from the defaults.
std::u16string StartOptions(const ServerOptions& options);

}  // namespace mirelo::outlook_server
