// The output folder of a publish, held open while the site is written into it.
//
// A sub-folder the site writes into may be a link, or be swapped for one while the publish runs,
// by anyone who may write into the folder (a shared web root): writing through it would put
// files outside the site. So the folder and each sub-folder are held by descriptors (see
// platform/kernel/HeldFolder.h), every file is written and checked through them, a sub-folder
// that is a link is refused, and before the pages go up each held folder must still stand at
// its place.
#pragma once

#include "platform/kernel/HeldFolder.h"

#include <string>
#include <vector>

class OutputFolder {
public:
   // path: absolute, lexically normal, with a trailing "/"; given: as the user named it.
   // PublishError when the folder cannot be held or written.
   OutputFolder(const std::string& path, const std::string& given);

   HeldFolder& Tree() { return m_tree; }
   const std::string& Path() const { return m_tree.Path(); }

   // Opens each of the sub-folders (relative to the output folder) that exists, and every
   // step to it; PublishError naming the first that is a link or no folder, before anything
   // is written. Those that do not exist yet are made as plain folders when written into.
   void HoldSubFolders(const std::vector<std::string>& subFolders);
   // The descriptor of the sub-folder, made when missing; PublishError when it cannot be.
   int Folder(const std::string& relative);
   // For a path below the output folder: the descriptor of its folder (made when missing with
   // create) and the file name; -1 when that folder cannot be opened, with the errno value in
   // error when given.
   int FolderOf(const std::string& path, std::string& name, bool create = false, int* error = nullptr);

   // Removes what killed publishes left in the output folder and its held sub-folders: files
   // and folders of a temporary name of this user that no writer holds (ReplaceFile.h).
   void RemoveLeftTemporaries();
   // One error for each held folder that no longer stands at its place (moved away, or
   // replaced by another folder or a link): what was written into it is not in the site.
   void CheckFoldersInPlace(std::vector<std::string>& errors);

private:
   HeldFolder m_tree;
};
