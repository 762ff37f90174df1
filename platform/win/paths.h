#pragma once
// The program folder and the mapping of the program's Windows-style relative
// paths ("DESCRIP\0602\PAR.DSC") onto the Linux file system.
#include <string>
#include <string_view>
#include <vector>

namespace win {

// The folder that holds the program's data: $TARVIK_HOME when set and not
// empty, else the folder of the running executable. No trailing '/'.
std::string ProgramFolder();
// Tests and tools may fix it; an empty text returns to the rule above.
void SetProgramFolder(std::string folder);

// Maps a path of the program onto the file system: '\' becomes '/', and each
// component that does not exist as spelled is matched without regard to
// (ASCII) case against the entries of its folder. Components with no match
// are kept as spelled, so the result also names a file about to be created:
// "TMP\tmp.tmp" and "TMP\TMP.TMP" resolve to one file. A relative path is
// taken from base; an absolute one ("/..." ) from the root. When several
// entries differ only in case, the first in name order wins.
std::string ResolvePathIn(std::string_view base, std::string_view path);
// ResolvePathIn(ProgramFolder(), path).
std::string ResolvePath(std::string_view path);

// Creates every missing folder of the resolved path's parent, so a file can be
// written there. False when a folder cannot be created.
bool CreateParentFolders(const std::string& resolvedPath);

// DOS wildcard match as Windows file search does it, without regard to case:
// '*' any run, '?' any one character (trailing '?' also match nothing),
// "*.*" matches every name (with or without a point), a pattern ending in
// '.' ("*.") matches only names without a point.
bool WildcardMatch(std::string_view pattern, std::string_view name);

struct DirEntry {
    std::string name;      // name within the folder
    bool isFolder = false;
    unsigned long long size = 0;
};

// Entries of a folder whose name matches pattern (WildcardMatch), sorted by
// name, without "." and "..". pathWithPattern is one resolved or program path
// whose last component is the pattern ("DESCRIP\*.*", "/tmp/x/*.DSC");
// a last component without wildcards finds just that entry.
std::vector<DirEntry> ListDirectory(std::string_view pathWithPattern);

// Joins a folder and a relative name with one '/'.
std::string JoinPath(std::string_view folder, std::string_view name);

}  // namespace win
