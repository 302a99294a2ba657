#pragma once

#include <QString>

// File-system operations beside TKRUtils': recursive permission changes, forced
// removal of a tree, and resolving aliases, which on this system are symbolic links.
class TKRFileManager {
public:
    TKRFileManager() = delete;

    // Gives the folder and every folder below it dirMode and every plain file below
    // it fileMode (POSIX permission bits). Tries every entry; true when all steps
    // succeeded, false at once when path is no folder. Links are left alone, so
    // the change never reaches outside the tree.
    // A mode that is already right is left alone, so that the check every launch
    // makes over the user's tree costs one status read per entry.
    static bool changeDirAttributesByRecursive(unsigned dirMode, unsigned fileMode, const QString& path);
    // Removes a file, link or folder tree. With byComplusion the tree is first made
    // writable throughout, so read-only files and folders go too.
    static bool removeItemAtPath(const QString& path, bool byComplusion, QString* error = nullptr);
    // Copies a file, or a folder with everything below it, to a path that must
    // not exist yet. Links are copied as links, never followed; other special
    // files are left out. A failed copy leaves nothing at the target.
    static bool copyItemAtPath(const QString& path, const QString& toPath, QString* error = nullptr);

    // The target of an alias (the end of a chain of symbolic links); empty when the
    // path is no link or its target does not exist.
    static QString pathResolved(const QString& path);
    static bool isAliasPath(const QString& path);
    // The alias target, or the path itself when it is no alias.
    static QString resolveAliasPath(const QString& path);
};
