#pragma once
// The symbolic link a simulator puts at a path of the user's choice, naming
// the slave side of its pseudo-terminal (/dev/pts/N), so a settings file can
// name a port that stays the same across runs and hang-ups.
//
// Only a link that names a pseudo-terminal counts as one of ours: whatever
// else is at the path (a file, a folder, a link elsewhere) is refused and left
// as it is.
#include <functional>
#include <string>

namespace serial {

// Whether path is a symbolic link naming a pseudo-terminal slave.
bool IsPtyLink(const std::string& path);

// Makes path a link to target (a slave path). An absent path gets a new link;
// a link of ours is replaced atomically (a new link beside it renamed over
// it), so a reader never finds the path missing. False with a message in
// *error when something else is at path or the link cannot be made.
bool PointPtyLink(const std::string& path, const std::string& target, std::string* error);

// Removes path when it is still a link to target (another run may have taken
// the path over since). Only sound while target is still open: the system
// gives a closed pseudo-terminal's number to the next one opened, another
// program's, and the link of that program's run names it alike.
void RemovePtyLink(const std::string& path, const std::string& target);

// The end of serving on a link: the link is removed while target is still
// ours, then close() closes the pseudo-terminal. In the other order another
// run that got the same number and pointed the path at it would lose its
// link, and a client opening the path in between would reach a stranger's
// pseudo-terminal.
void RemovePtyLinkThenClose(const std::string& path, const std::string& target, const std::function<void()>& close);

}  // namespace serial
