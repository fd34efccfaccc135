#pragma once

#include "platform/Result.h"

#include <QString>

// Whole folder trees copied, merged, moved and removed, as applying a personality needs them. Each
// walk visits every entry once and goes on past an entry that fails; the result names what failed.
// A link counts as what it points to when a tree is copied (a link to a folder that leads back up
// the tree being copied is not followed again), and as itself when a tree is removed, so that
// removing never reaches what a link points to. A source that is not a folder does nothing. Only
// files and folders are copied: pipes, sockets and devices are left out and named in the notes.
namespace ambrel::ui::folders {

// Copies the tree of source into destination, making destination when it is missing. A file of
// the same name already there is replaced by the copy, atomically; other entries there stay (so
// copyfolder3 merges).
platform::Status copyfolder(const QString& source, const QString& destination);
platform::Status copyfolder3(const QString& source, const QString& destination);

// Moves the tree of source into destination and removes source. An entry whose copy failed is
// left in source, and source with it.
platform::Status movefolder(const QString& source, const QString& destination);

// Removes the folder with everything inside it; a link is removed, never followed. A file passed
// as the folder stays.
platform::Status deletefolder(const QString& folder);

// Replaces target by a copy of source: the copy is written beside target first and takes its
// place only once it is whole, so a failed copy leaves the old target as it was.
platform::Status replaceWithCopy(const QString& source, const QString& target);

// Replaces the folder target by a copy of the tree of source, made beside it first: target
// changes only once the whole tree is copied.
platform::Status replaceFolderWithCopy(const QString& source, const QString& target);

}  // namespace ambrel::ui::folders
