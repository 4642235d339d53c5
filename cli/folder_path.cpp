/*
 * Resolves backslash-separated folder paths through the namespace. SplitPath cuts the path into
 * names, and Start picks the first folder: either the store named after a leading backslash, or
 * the root of the store that holds the default calendar. FindFolder and EnsureFolder then walk the
 * remaining names one child level at a time, matching them without regard to ASCII case. Where a
 * level is missing, FindFolder gives null and EnsureFolder adds the folder.
 */
#include "cli/folder_path.h"

#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/folders.h"
#include "engine/core/text_case.h"

namespace mirelo::cli {
namespace {

struct FolderPathNames {
  bool rooted = false;  // the first name is the store's
  std::vector<std::u16string> names;
};

FolderPathNames SplitPath(const std::u16string& path) {
  FolderPathNames split;
  split.rooted = !path.empty() && path.front() == u'\\';
  size_t begin = 0;
  // When no backslash follows, end falls back to the size, so the last name is taken. The pass
  // with begin equal to the size adds nothing and ends the loop.
  while (begin <= path.size()) {
    size_t end = path.find(u'\\', begin);
    if (end == std::u16string::npos) end = path.size();
    if (end > begin) split.names.push_back(path.substr(begin, end - begin));
    begin = end + 1;
  }
  return split;
}

std::shared_ptr<outlook::Folder> Child(outlook::Folders& folders, const std::u16string& name) {
  // Only A to Z are folded, and the first match in index order wins.
  const auto wanted = AsciiLowerCase(name);
  for (int32_t i = 1; i <= folders.Count(); ++i) {
    auto folder = folders.Item(i);
    if (AsciiLowerCase(folder->Name()) == wanted) return folder;
  }
  return nullptr;
}

// The root the path starts from, and the names below it; a null root when the path
// names a store that is not there.
std::pair<std::shared_ptr<outlook::Folder>, std::vector<std::u16string>> Start(
    outlook::NameSpace& names, const std::u16string& path) {
  auto split = SplitPath(path);
  std::shared_ptr<outlook::Folder> root;
  // A rooted path with no names, made only of backslashes, falls to the default branch.
  if (split.rooted && !split.names.empty()) {
    root = Child(*names.GetFolders(), split.names.front());
    split.names.erase(split.names.begin());
  } else {
    // Parent is followed from the default calendar until there is none, which gives the root of
    // its store.
    root = names.GetDefaultFolder(outlook::kFolderCalendar);
    while (auto parent = root->Parent()) root = std::move(parent);
  }
  return {std::move(root), std::move(split.names)};
}

}  // namespace

std::vector<std::shared_ptr<outlook::Folder>> StoreRoots(outlook::NameSpace& names) {
  std::vector<std::shared_ptr<outlook::Folder>> roots;
  const auto folders = names.GetFolders();
  for (int32_t i = 1; i <= folders->Count(); ++i) roots.push_back(folders->Item(i));
  return roots;
}

std::shared_ptr<outlook::Folder> FindFolder(outlook::NameSpace& names, const std::u16string& path) {
  auto [folder, below] = Start(names, path);
  for (const auto& name : below) {
    // Once a level is missing, the remaining names are skipped and null is returned.
    if (!folder) break;
    folder = Child(*folder->GetFolders(), name);
  }
  return folder;
}

std::shared_ptr<outlook::Folder> EnsureFolder(outlook::NameSpace& names, const std::u16string& path,
                                              outlook::ItemType type) {
  auto [folder, below] = Start(names, path);
  // Only the store must already exist; below it, each missing folder is added with type.
  if (!folder) throw outlook::ComError(outlook::kMapiNotFound, u"No store is named in " + path);
  for (const auto& name : below) {
    const auto children = folder->GetFolders();
    auto child = Child(*children, name);
    folder = child ? std::move(child) : children->Add(name, type);
  }
  return folder;
}

}  // namespace mirelo::cli
