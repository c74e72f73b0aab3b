#pragma once
// The attribute table windows' copies "xxattrNN.dbf" in the program folder, which several running instances
// share. An instance holds an advisory lock on each copy it makes for as long as the copy is its own; the
// system drops the lock when the process ends, however it ends. So an instance closing down removes its own
// copies and those no running instance holds, and leaves the ones another running instance still shows.
#include <string>
#include <system_error>

namespace velmora::viewer {

// Makes the copy's name this instance's: creates the empty file and holds it. False when the name is
// taken (the file is there). RunTimeError 75 when the file cannot be made.
bool claimTableCopy(const std::string& path);

// Removes the copy when it is this instance's or no running instance holds it (true, also when it is not
// there); keeps one another running instance holds (false, `ec` clear). False with `ec` set when removing
// failed.
bool removeTableCopy(const std::string& path, std::error_code& ec);

}  // namespace velmora::viewer
