// Following symbolic links to the file they finally name, so that a save
// through a link writes the link's target and leaves the link itself in place.
#pragma once

#include <filesystem>

namespace tavistry {

// The path that path finally names once every symbolic link at its last
// component is followed (relative links from the link's own folder). Returns
// path itself when it is no link or names nothing; a dangling link yields the
// missing target. Throws std::system_error (ELOOP) for a loop of links, or
// with the reason a link cannot be read.
std::filesystem::path FollowSymbolicLinks(std::filesystem::path path);

}  // namespace tavistry
