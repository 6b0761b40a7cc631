#include "gameinput_file.h"

#include <cerrno>
#include <cstdint>
#include <optional>
#include <vector>

#include "filebackup.h"
#include "gameinput.h"
#include "gameinput_icons.h"
#include "korri/inifile.h"
#include "korri/input.h"
#include "korri/platform.h"
#include "korri/private/sdl/appcommon.h"
#include "korri/words.h"

namespace gameinput {

std::string filePath;

namespace {
filebackup::KeptFile gFile;
// The text of the bindings as the file gives them: as read at start, then as
// last written; none after a save that did not land.
std::optional<std::string> gWritten;

// The file at filePath, with the backup it is due.
filebackup::KeptFile& keptFile() {
    if (gFile.path != filePath) filebackup::reset(gFile, filePath);
    return gFile;
}
}  // namespace

void initFilePath() {
    filePath = korri::platform::saveDir() + "/gameinput.ini";
    filebackup::reset(gFile, filePath);
    gWritten.reset();
}

namespace {

using korri::words::folded;
using korri::words::lowered;

// Set by every key or value the reading refuses (each logged): the file is
// then not what the game will write back.
bool gRefused = false;

void refuse(const std::string& line) {
    korri::log(line);
    gRefused = true;
}

std::optional<int64_t> readInteger(std::string_view s) {
    std::optional<int64_t> n = korri::words::integerWord(s, true);
    if (!n) refuse("invalid integer: " + std::string(s));
    return n;
}

std::optional<GameKey> findGameKey(std::string_view text) {
    const std::string want = folded(text);
    for (uint32_t g = 0; g < gkCount; ++g)
        if (folded(toString(static_cast<GameKey>(g))) == want) return static_cast<GameKey>(g);
    return std::nullopt;
}

std::optional<hw::GamepadButton> findButton(std::string_view text) {
    for (int b = 0; b < hw::btnCount; ++b)
        if (korri::words::namesEnumValue(korri::private_::sdl::appcommon::toString(b), text))
            return static_cast<hw::GamepadButton>(b);
    return std::nullopt;
}

std::vector<std::string_view> splitPieces(std::string_view value) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (size_t i = 0; i <= value.size(); ++i) {
        if (i == value.size() || value[i] == ' ' || value[i] == '\t' || value[i] == ',') {
            if (i > start) pieces.push_back(value.substr(start, i - start));
            start = i + 1;
        }
    }
    return pieces;
}

void applyBinding(int player, GameKey g, std::string_view value) {
    GameKeyBinding& b = controls[player].bindings[g];
    const std::vector<std::string_view> pieces = splitPieces(value);
    bool tooMany = false;  // said once however many pieces follow
    for (size_t i = 0; i < pieces.size(); ++i) {
        const std::string_view piece = pieces[i];
        if (i == 0) {
            const korri::input::Keycode k = korri::input::getKeycodeByName(piece);
            if (k != 0)
                b.keycode = k;
            else if (lowered(piece) == "kunknown")
                b.keycode = 0;  // saved without a key: stays unbound
            else
                refuse("Unknown keyboard key: " + std::string(piece));
        } else if (i <= 2) {
            if (std::optional<hw::GamepadButton> button = findButton(piece))
                (i == 1 ? b.button : b.fallback) = *button;
            else
                refuse("Invalid enum value: " + std::string(piece));
        } else if (!tooMany) {
            tooMany = true;
            refuse("Player " + std::to_string(player) + " " + std::string(toString(g)) + ": too many inputs mapped");
        }
    }
}

void applyPlayerSection(const korri::inifile::Section& section, std::string_view rest) {
    const std::optional<int64_t> n = readInteger(rest);
    if (!n || *n < 1 || *n > kPlayers) return;
    const int player = static_cast<int>(*n - 1);
    for (const korri::inifile::Pair& pair : section.pairs) {
        if (lowered(pair.key) == "rumble") {
            if (std::optional<bool> on = korri::words::boolWord(pair.value))
                setRumbleEnabled(*on, player);
            else
                refuse("cannot interpret as a bool: " + pair.value);
            continue;
        }
        const std::string name = "gk" + lowered(pair.key);
        const std::optional<GameKey> g = findGameKey(name);
        if (!g) {
            refuse("Invalid enum value: " + name);
            continue;
        }
        applyBinding(player, *g, pair.value);
    }
}

void applyGamepadSection(const korri::inifile::Section& section, std::string_view uid) {
    for (const korri::inifile::Pair& pair : section.pairs) {
        if (lowered(pair.key) != "icons") continue;
        const std::optional<int64_t> n = readInteger(pair.value);
        if (!n) continue;
        const auto iconset = static_cast<uint8_t>(*n);
        if (iconset >= kIconsetCount) {
            // Left to the controller type's default when the pad shows up.
            refuse("Invalid icon set: " + pair.value);
            continue;
        }
        if (uint8_t* set = findGamepadInfo(uid))
            *set = iconset;
        else
            gamepadInfos.emplace_back(std::string(uid), iconset);
    }
}

}  // namespace

bool applyGameInputConfig(std::string_view text) {
    gRefused = false;
    const korri::inifile::Document doc = korri::inifile::parse(text);
    if (doc.errorLine)
        korri::log("Error in " + filePath + " at line " + std::to_string(doc.errorLine) + ": " + doc.error);
    for (const korri::inifile::Section& section : doc.sections) {
        const size_t space = section.name.find(' ');
        if (space == std::string::npos) continue;
        const std::string kind = lowered(std::string_view(section.name).substr(0, space));
        const std::string_view rest = std::string_view(section.name).substr(space + 1);
        if (kind == "player")
            applyPlayerSection(section, rest);
        else if (kind == "gamepad")
            applyGamepadSection(section, rest);
    }
    return doc.errorLine == 0 && !gRefused;
}

void loadGameInputConfig() {
    korri::log("loading " + filePath);
    korri::platform::FileText file = filebackup::read(keptFile());
    if (!file.ok) {
        // Not there yet (a first start, or removed by the player) is no failure.
        if (file.error == ENOENT)
            korri::log("gameinput.ini is not there yet: the default bindings are used.");
        else
            korri::log("Failed to load gameinput.ini: " + file.failure());
    } else if (!applyGameInputConfig(file.text)) {
        // The bindings after a syntax error are not read, and a key or a
        // value refused is not written back: the file as read is kept to be
        // backed up before the controls are saved over it.
        filebackup::keepBytes(keptFile(), std::move(file.text));
    }
    gWritten = gameInputConfigText();  // what the file gives
}

std::string gameInputConfigText() {
    korri::inifile::Document doc;
    for (const auto& [uid, iconset] : gamepadInfos) {
        if (uid.empty()) continue;
        korri::inifile::set(doc.section("Gamepad " + uid), "Icons", std::to_string(iconset));
    }
    for (int p = 0; p < kPlayers; ++p) {
        korri::inifile::Section& s = doc.section("Player " + std::to_string(p + 1));
        korri::inifile::set(s, "Rumble", getRumbleEnabled(p) ? "true" : "false");
        for (uint32_t g = 0; g < gkCount; ++g) {
            const GameKeyBinding& b = controls[p].bindings[g];
            std::string value(korri::input::getNameByKeycode(b.keycode));
            value += ' ';
            value += korri::private_::sdl::appcommon::toString(b.button);
            value += ' ';
            value += korri::private_::sdl::appcommon::toString(b.fallback);
            korri::inifile::set(s, toString(static_cast<GameKey>(g)).substr(2), value);
        }
    }
    return korri::inifile::write(doc);
}

bool saveGameInputConfig() {
    gWritten.reset();  // until the write lands, what the file holds is not known
    if (!filebackup::mayOverwrite(keptFile())) return false;
    std::string text = gameInputConfigText();
    const korri::platform::FileText result = korri::platform::writeFile(filePath.c_str(), text);
    if (result.ok) {
        filebackup::written(keptFile());
        gWritten = std::move(text);
        korri::log("Wrote " + filePath);
    } else {
        korri::log("Failed to save " + filePath + ": " + result.failure());
    }
    return result.ok;
}

bool bindingsUnsaved() { return !gWritten || *gWritten != gameInputConfigText(); }

}  // namespace gameinput
