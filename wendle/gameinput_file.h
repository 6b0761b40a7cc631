// The key bindings file in the save folder: both players' bindings and
// rumble switches, and the icon set of every controller model seen.
#pragma once

#include <string>
#include <string_view>

namespace gameinput {

// The save folder followed by "/gameinput.ini", set by initFilePath.
extern std::string filePath;
void initFilePath();

// Applies the file over the bindings in memory (boot).
void loadGameInputConfig();
// Applies the text of a bindings file; what loading does after the read.
// False when the reading stopped at a syntax error (logged with its line) or
// refused a key or a value (each logged): the file is then kept to be backed
// up before the game writes over it.
bool applyGameInputConfig(std::string_view text);
// The bindings file's text for the bindings in memory.
std::string gameInputConfigText();
// Writes the bindings file; false when it was not written (logged).
bool saveGameInputConfig();
// The bindings differ from what the file holds (as read at start or last
// written), or its last save did not land: the controls write it as they close.
bool bindingsUnsaved();

}  // namespace gameinput
