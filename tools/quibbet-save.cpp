// quibbet-save: inspect and make save files with the game's own format code.
//   quibbet-save decode FILE           prints the file's JSON
//   quibbet-save encode JSON_FILE OUT  writes OUT as the game would save that JSON
// The cipher key comes from data/settings.json ("save_cipher_key"), a --settings FILE on top of it,
// or --key. The key is never printed.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "core/SaveArchive.h"
#include "platform/crypto/DesCbc.h"
#include "platform/kernel/Paths.h"
#include "platform/kernel/Settings.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/TextFile.h"

namespace {

// Hands back 1 so a caller can write "return Fail(...)" and have it become the exit status. The
// text goes to stderr, which keeps stdout for the decoded JSON.
int Fail(const std::string& message) {
    std::cerr << "quibbet-save: " << message << "\n";
    return 1;
}

// A non-empty key_option wins and the settings are then not loaded at all; an empty one counts as
// not given. On nullopt, error holds the reason for main to print.
std::optional<std::string> ResolveKey(const std::string& key_option, const std::string& settings_file,
                                      std::string& error) {
    std::string key = key_option;
    if (key.empty()) {
        platform::Settings::Clear();
        if (!platform::Settings::Load(platform::Paths::DataRoot() + "/settings.json", settings_file, error))
            return std::nullopt;
        key = platform::Settings::Get("save_cipher_key");
        if (key.empty()) {
            error = "no save_cipher_key in the settings (give --settings FILE or --key)";
            return std::nullopt;
        }
    }
    // Applies to keys from both sources. size() counts bytes, so seven ASCII letters plus a UTF-8
    // "é" make 9 and are refused.
    if (key.size() != platform::DesCbc::kKeySize) {
        error = "the cipher key must be 8 characters";
        return std::nullopt;
    }
    return key;
}

// Returns 0 on success, 1 when the file cannot be read or decrypted, and 2 when the JSON was
// printed but FromJson refuses it.
int Decode(const std::string& key, const std::string& file) {
    std::string bytes;
    if (platform::IoStatus read = platform::FileSystem::Real().ReadFile(file, bytes); !read)
        return Fail(read.message);
    std::string json;
    const Vantor::ArchiveStatus status =
        Vantor::SaveArchive::Decrypt(key, platform::TextFile::StripBom(bytes), json);
    if (status != Vantor::ArchiveStatus::Ok) return Fail(file + ": " + Vantor::ArchiveStatusText(status));
    // Printed before the FromJson check, so JSON that fails it can still be inspected.
    std::cout << json;
    // empty() must be tested first, since back() on an empty string is undefined.
    if (json.empty() || json.back() != '\n') std::cout << "\n";
    // Only the status of the conversion matters here; the item itself is dropped.
    Vantor::DataManager::DataItem item;
    if (const auto shape = Vantor::SaveArchive::FromJson(json, item); shape != Vantor::ArchiveStatus::Ok) {
        std::cerr << "quibbet-save: warning: the game would not load this: "
                  << Vantor::ArchiveStatusText(shape) << "\n";
        return 2;
    }
    return 0;
}

// OUT is built from the parsed item, not from the text of JSON_FILE. The bytes are complete in
// memory before Replace runs, so a parse or encode failure leaves OUT untouched.
int Encode(const std::string& key, const std::string& json_file, const std::string& out) {
    std::string json;
    if (platform::IoStatus read = platform::TextFile::Read(json_file, json); !read) return Fail(read.message);
    Vantor::DataManager::DataItem item;
    if (const auto status = Vantor::SaveArchive::FromJson(json, item); status != Vantor::ArchiveStatus::Ok)
        return Fail(json_file + ": " + Vantor::ArchiveStatusText(status));
    std::string bytes;
    if (const auto status = Vantor::SaveArchive::Encode(key, item, bytes);
        status != Vantor::ArchiveStatus::Ok)
        return Fail(Vantor::ArchiveStatusText(status));
    if (platform::IoStatus written = platform::AtomicFile::Replace(platform::FileSystem::Real(), out, bytes);
        !written)
        return Fail(written.message);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Decode or encode Quibbet save files (\"Account.dat\")."};
    // Exactly one subcommand must be given, which is why main can treat "not decode" as encode.
    app.require_subcommand(1);
    std::string key_option;
    std::string settings_file;
    app.add_option("--key", key_option, "the 8-character cipher key (default: from the settings)");
    app.add_option("--settings", settings_file, "a settings file read over data/settings.json")
        ->check(CLI::ExistingFile);

    std::string file, json_file, out;
    CLI::App* decode = app.add_subcommand("decode", "print the JSON held in a save file");
    decode->add_option("FILE", file, "the save file")->required();
    // Lets the app's own options follow the subcommand, as in "decode FILE --key K".
    decode->fallthrough();
    CLI::App* encode = app.add_subcommand("encode", "write a save file holding the JSON of JSON_FILE");
    encode->add_option("JSON_FILE", json_file, "the JSON of one item tree")->required();
    encode->add_option("OUT", out, "the save file to write")->required();
    encode->fallthrough();
    // Returns from main by itself on a parse error or --help.
    CLI11_PARSE(app, argc, argv);

    std::string error;
    const std::optional<std::string> key = ResolveKey(key_option, settings_file, error);
    if (!key) return Fail(error);
    // A CLI::App tests true once it was parsed from the command line.
    if (*decode) return Decode(*key, file);
    return Encode(*key, json_file, out);
}
