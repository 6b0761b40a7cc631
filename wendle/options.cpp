// The options record and "options.ini".
#include <algorithm>
#include <cerrno>
#include <iterator>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "korri/inifile.h"
#include "korri/platform.h"
#include "korri/words.h"
#include "savedata.h"
#include "savedata_crc.h"
#include "savedata_internal.h"

namespace savedata {

namespace {

constexpr const char* kLanguageCodes[kLanguageCount] = {"en", "fr", "es", "ja",
                                                        "zh", "pt-br", "ar", "de"};

uint32_t optionsChecksum(const OptionsRecord& r) {
    return checksum(reinterpret_cast<const uint8_t*>(&r) + 4, sizeof r - 4);
}

// Each parser returns the value, or sets the error text.
std::optional<int64_t> parseInteger(const std::string& value, std::string& error) {
    const std::optional<int64_t> n = korri::words::integerWord(value, false);
    if (!n) error = "invalid integer: " + value;
    return n;
}

std::optional<bool> parseBool(const std::string& value, std::string& error) {
    const std::optional<bool> b = korri::words::boolWord(value);
    if (!b) error = "cannot interpret as a bool: " + value;
    return b;
}

std::optional<uint8_t> parseLanguage(const std::string& value, std::string& error) {
    for (int id = 0; id < kLanguageCount; ++id)
        if (korri::words::namesEnumValue(kLanguageCodes[id], value)) return static_cast<uint8_t>(id);
    error = "Invalid enum value: " + value;
    return std::nullopt;
}

std::optional<int32_t> clamped(std::optional<int64_t> v, const OptionRange& range) {
    if (!v) return std::nullopt;
    return static_cast<int32_t>(*v < range.low ? range.low : *v > range.high ? range.high : *v);
}

// One readable key of the file: its lower-cased name, how its value is
// parsed and stored (false, with the error text, when the value is refused)
// and, for a number, the range the game keeps it in (others are clamped).
struct FieldRule {
    const char* name;
    bool (*read)(const std::string& value, std::string& error);
    const OptionRange* range = nullptr;
};

template <typename T, typename F>
bool store(const std::optional<F>& parsed, T& field) {
    if (parsed) field = static_cast<T>(*parsed);
    return parsed.has_value();
}

constexpr FieldRule kFieldRules[] = {
    {"language", [](const std::string& v, std::string& e) { return store(parseLanguage(v, e), opts.language); }},
    {"difficulty",
     [](const std::string& v, std::string& e) { return store(clamped(parseInteger(v, e), kDifficultyRange), opts.difficulty); }, &kDifficultyRange},
    {"flashing", [](const std::string& v, std::string& e) { return store(parseBool(v, e), opts.flashing); }},
    {"fullscreen", [](const std::string& v, std::string& e) { return store(parseBool(v, e), opts.fullscreen); }},
    {"pixelscale",
     [](const std::string& v, std::string& e) { return store(clamped(parseInteger(v, e), kPixelScaleRange), opts.pixelScale); }, &kPixelScaleRange},
    {"musicstyle",
     [](const std::string& v, std::string& e) { return store(clamped(parseInteger(v, e), kMusicStyleRange), opts.musicStyle); }, &kMusicStyleRange},
    {"musicvolume",
     [](const std::string& v, std::string& e) { return store(clamped(parseInteger(v, e), kVolumeRange), opts.musicVolume); }, &kVolumeRange},
    {"soundvolume",
     [](const std::string& v, std::string& e) { return store(clamped(parseInteger(v, e), kVolumeRange), opts.soundVolume); }, &kVolumeRange},
};

}  // namespace

namespace {

// What a table of "options.ini" gave: a key or a value refused (logged), a
// number out of range (clamped), a language read, every key there.
struct FieldsRead {
    bool refused = false;
    bool clamped = false;
    bool language = false;
    bool every = false;
};

FieldsRead readFields(const korri::inifile::Pairs& table) {
    bool every[std::size(kFieldRules)] = {};
    FieldsRead read;
    for (const auto& [key, value] : table) {
        const std::string name = korri::words::lowered(key);
        const auto rule = std::find_if(std::begin(kFieldRules), std::end(kFieldRules),
                                       [&](const FieldRule& r) { return name == r.name; });
        if (rule == std::end(kFieldRules)) {
            // Not one of the game's keys (a word mistyped, say): the game
            // would drop it when it writes the file.
            korri::log("Error in config key '" + key + "': unknown key");
            read.refused = true;
            continue;
        }
        std::string error;
        if (!rule->read(value, error)) {
            korri::log("Error in config key '" + key + "': " + error);
            read.refused = true;
        } else if (rule == std::begin(kFieldRules)) {
            read.language = true;
        } else if (rule->range) {
            const int64_t n = *korri::words::integerWord(value, false);
            read.clamped = read.clamped || n < rule->range->low || n > rule->range->high;
        }
        every[rule - std::begin(kFieldRules)] = true;
    }
    read.every = std::all_of(std::begin(every), std::end(every), [](bool b) { return b; });
    return read;
}

}  // namespace

bool readFieldsFromTable(const korri::inifile::Pairs& table) {
    const FieldsRead read = readFields(table);
    return !read.refused && !read.clamped && read.every;
}

korri::inifile::Pairs writeFieldsToTable() {
    const char* language = opts.language < kLanguageCount ? kLanguageCodes[opts.language] : "en";
    const auto boolText = [](uint8_t b) { return std::string(b ? "true" : "false"); };
    return {
        {"language", language},
        {"difficulty", std::to_string(opts.difficulty)},
        {"flashing", boolText(opts.flashing)},
        {"fullscreen", boolText(opts.fullscreen)},
        {"pixelScale", std::to_string(opts.pixelScale)},
        {"musicStyle", std::to_string(opts.musicStyle)},
        {"musicVolume", std::to_string(opts.musicVolume)},
        {"soundVolume", std::to_string(opts.soundVolume)},
    };
}

void resetOptions() {
    std::memset(&opts, 0, sizeof opts);
    std::memcpy(opts.magic, kValidHeader, sizeof opts.magic);
    opts.flashing = 1;
    opts.difficulty = 1;
    opts.pixelScale = 3;
    opts.musicStyle = 1;
    opts.musicVolume = 70;
    opts.soundVolume = 70;
}

namespace {
// The record's magic and CRC-32 hold.
bool validRecord(const OptionsRecord& r) {
    return std::memcmp(r.magic, kValidHeader, sizeof r.magic) == 0 && r.crc == optionsChecksum(r);
}
}  // namespace

bool validateOptions() { return validRecord(opts); }

bool detail::optionsRecordDamaged(const uint8_t* record) {
    if (std::all_of(record, record + sizeof(OptionsRecord), [](uint8_t b) { return b == 0; })) return false;
    OptionsRecord r;
    std::memcpy(&r, record, sizeof r);
    return !validRecord(r);
}

bool detail::optionsRecordRefused(const uint8_t* record) {
    OptionsRecord r;
    std::memcpy(&r, record, sizeof r);
    return validRecord(r) && !sanitizeOptions(r, true);
}

namespace {
void logSyntaxError(const korri::inifile::Document& doc) {
    korri::log("Error in " + optionsFilePath() + " at line " + std::to_string(doc.errorLine) + ": " + doc.error);
}

// A file that is not there yet (a first start, or one the player removed)
// is no failure: the log says which it is.
void logNotLoaded(const korri::platform::FileText& read) {
    if (read.error == ENOENT)
        korri::log(optionsFilePath() + " is not there yet: the options come from the save file or afresh.");
    else
        korri::log("Failed to load " + optionsFilePath() + ": " + read.failure());
}
}  // namespace

namespace {

// "options.ini" alone over the defaults: what its keys gave, and whether it
// gave every option a value the game writes, read to its end; none when it
// could not be read (logged). A file the game cannot take as it found it is
// kept to be backed up before it is first written over.
struct FileAlone {
    FieldsRead fields;
    bool whole = false;
};
std::optional<FileAlone> readOptionsFileAlone() {
    resetOptions();
    auto read = filebackup::read(detail::optionsFile());
    if (!read.ok) {
        logNotLoaded(read);
        return std::nullopt;
    }
    const korri::inifile::Document doc = korri::inifile::parse(read.text, korri::inifile::Syntax::freeText);
    FileAlone file{readFields(doc.topLevel)};
    if (doc.errorLine) logSyntaxError(doc);
    file.whole = doc.errorLine == 0 && !file.fields.refused && !file.fields.clamped && file.fields.every;
    if (!file.whole) filebackup::keepBytes(detail::optionsFile(), std::move(read.text));
    return file;
}

// The options of "options.ini" alone when the file is whole; false
// otherwise: the defaults will be written over it.
bool takeOptionsFile() {
    const std::optional<FileAlone> file = readOptionsFileAlone();
    return file && file->whole;
}

// Without a save file, "options.ini" alone gives the options: the keys it
// holds over the defaults (a key missing, refused or out of range at its
// default), as it does over an image's record. False when it could not be
// read: the options are then chosen afresh.
bool takeKeysOfOptionsFile(const std::string& cause) {
    const std::optional<FileAlone> file = readOptionsFileAlone();
    if (!file) return false;
    state.optionsWithoutLanguage = !file->fields.language;
    opts.crc = optionsChecksum(opts);
    std::memcpy(sram() + kOptionsOffset, &opts, sizeof opts);
    korri::log("The options record in " + filePath() + " " + cause + "; the options are taken from " +
               optionsFilePath() + (file->whole ? "." : ", the options it does not give at their defaults."));
    return true;
}

// The options as the files give them at start; true when the record is to
// be written again into the image from "options.ini".
bool readOptions() {
    std::memcpy(&opts, sram() + kOptionsOffset, sizeof opts);
    if (!validateOptions()) {
        // Without a save file nor an options file this is a first start:
        // there are no options yet. Otherwise the record that is missing (no
        // save file: the player deleted it to start the story again, or a
        // sync has not brought it yet), damaged or empty (all zero: the file
        // empty, or zero where they belong), or a save file that could not be
        // read, is no sign that the player has none: their settings then
        // survive in "options.ini".
        const detail::ImageState image = detail::imageState();
        if (image == detail::ImageState::missing && !korri::platform::fileExists(optionsFilePath().c_str()))
            return false;
        const auto* bytes = reinterpret_cast<const uint8_t*>(&opts);
        const bool empty = std::all_of(bytes, bytes + sizeof opts, [](uint8_t b) { return b == 0; });
        const std::string cause = image == detail::ImageState::missing      ? "is missing (no save file)"
                                  : image == detail::ImageState::unreadable ? "could not be read"
                                  : empty                                   ? "is empty"
                                                                            : "is damaged";
        // An image that is not there is not made at start (a sync may be
        // about to bring the player's): the record goes into it with the
        // next save.
        if (image == detail::ImageState::missing && takeKeysOfOptionsFile(cause)) return false;
        if (image != detail::ImageState::missing && takeOptionsFile()) {
            korri::log("The options record in " + filePath() + " " + cause + "; the options are taken from " +
                       optionsFilePath() + ".");
            if (detail::imageIsTheGames() && !korri::platform::saveFolderInUse())
                return true;  // the record is written again from the file
            // An image that waits for a backup that could not be made is
            // left alone until the next story save, as is the image while
            // another copy of the game holds the save folder: the record
            // goes into it with that save.
            opts.crc = optionsChecksum(opts);
            std::memcpy(sram() + kOptionsOffset, &opts, sizeof opts);
            return false;
        }
        korri::log("The options record in " + filePath() + " " + cause + "; the options are reset to defaults.");
        std::memset(&opts, 0, sizeof opts);  // no options: the boot chooses them afresh
        return false;
    }

    const std::string& path = optionsFilePath();
    auto read = filebackup::read(detail::optionsFile());
    if (!read.ok) {
        logNotLoaded(read);
    } else {
        const korri::inifile::Document doc = korri::inifile::parse(read.text, korri::inifile::Syntax::freeText);
        const FieldsRead fields = readFields(doc.topLevel);
        // The reading ended at a syntax error (the options after it are not
        // read), or a key or a value was refused: the file as read is kept
        // to be backed up before the game writes over it.
        if (doc.errorLine) logSyntaxError(doc);
        if (doc.errorLine || fields.refused) filebackup::keepBytes(detail::optionsFile(), std::move(read.text));
    }
    detail::sanitizeOptions(opts);
    opts.crc = optionsChecksum(opts);
    if (read.ok) korri::log("Loaded " + path);
    return false;
}

// Both files written: true when every file to be written was.
bool writeOptions() {
    opts.crc = optionsChecksum(opts);
    std::memcpy(sram() + kOptionsOffset, &opts, sizeof opts);
    // An image that is not the game's to write yet (not there, or waiting
    // for its backup) gets the record with the next story save.
    const bool imageWritten = !detail::imageIsTheGames() || writeSaveFile();

    const std::string& path = optionsFilePath();
    if (!filebackup::mayOverwrite(detail::optionsFile())) return false;
    korri::inifile::Document doc;
    doc.topLevel = writeFieldsToTable();
    auto written = korri::platform::writeFile(path.c_str(), korri::inifile::write(doc));
    if (written.ok) {
        filebackup::written(detail::optionsFile());
        korri::log("Wrote " + path);
    } else {
        korri::log("Failed to save " + path + ": " + written.failure());
    }
    return imageWritten && written.ok;
}

// Two records hold the same options (the checksum aside: it is brought up
// to date only as the options are saved).
bool sameOptions(OptionsRecord a, OptionsRecord b) {
    a.crc = b.crc = 0;
    return a == b;
}

}  // namespace

void loadOptions() {
    state.optionsWithoutLanguage = false;
    const bool rewrite = readOptions();
    state.optionsWritten = opts;  // what the files give
    if (rewrite) saveOptions();
}

bool saveOptions() {
    const bool landed = writeOptions();
    if (landed)
        state.optionsWritten = opts;
    else
        state.optionsWritten.reset();  // what the files hold now is not known: the next close writes them
    return landed;
}

bool optionsUnsaved() { return !state.optionsWritten || !sameOptions(*state.optionsWritten, opts); }

bool hasLanguage() { return validateOptions() && !state.optionsWithoutLanguage; }

bool unlockCredits() {
    opts.creditsUnlocked[0] = opts.creditsUnlocked[1] = 1;
    return saveOptions();
}

uint8_t rumbleScreenFlag() { return opts.gbpScreen; }

}  // namespace savedata

void setLanguage(uint8_t id) {
    savedata::opts.language = id;
    savedata::state.optionsWithoutLanguage = false;
}
uint8_t getLanguage() { return savedata::opts.language; }
