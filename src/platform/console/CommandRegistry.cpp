/*
 * Keeps a process-wide table of named handlers and runs console lines against it. Execute splits a
 * line, takes the first word as the name and passes the remaining words and the raw rest to the
 * handler. Exceptions end here as error results, so a failing command does not unwind into the
 * console. The table and the ready check are function-local statics, built on first use, so
 * registration does not depend on the initialisation order of other source files.
 */
#include "platform/console/CommandRegistry.h"

#include "platform/kernel/Time.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <map>

namespace platform {
namespace {

struct Entry {
    std::string usage;
    CommandRegistry::Handler handler;
};

std::function<bool()>& ReadyCheck() {
    static std::function<bool()> check;
    return check;
}

std::map<std::string, Entry>& Commands() {
    static std::map<std::string, Entry> commands;
    return commands;
}

}  // namespace

void CommandRegistry::Register(const std::string& name, const std::string& usage, Handler handler) {
    Commands()[name] = {usage, std::move(handler)};
}

bool CommandRegistry::Has(const std::string& name) {
    return Commands().count(name) > 0;
}

// For the line: say "a b" c, the words are say, a b and c, while rest is "a b" c with its quotes
// kept. With fewer than two words rest is left untouched.
std::vector<std::string> CommandRegistry::Split(const std::string& line, std::string* rest) {
    std::vector<std::string> words;
    size_t i = 0;
    const size_t n = line.size();
    while (i < n) {
        while (i < n && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        if (i >= n) break;
        if (words.size() == 1 && rest) {
            size_t end = n;
            while (end > i && std::isspace(static_cast<unsigned char>(line[end - 1])))
                --end;
            *rest = line.substr(i, end - i);
        }
        std::string word;
        if (line[i] == '"') {
            ++i;
            while (i < n && line[i] != '"') {
                // A backslash inside quotes makes the next character literal, so a quoted word can
                // contain a quote.
                if (line[i] == '\\' && i + 1 < n) ++i;
                word += line[i++];
            }
            // Without a closing quote i ends at n + 1, which both loop conditions treat as the end
            // of the line.
            ++i;  // closing quote
        } else {
            while (i < n && !std::isspace(static_cast<unsigned char>(line[i])))
                word += line[i++];
        }
        words.push_back(std::move(word));
    }
    return words;
}

CommandResult CommandRegistry::Execute(const std::string& line) {
    CommandArgs args;
    std::vector<std::string> words = Split(line, &args.rest);
    if (words.empty()) return CommandResult::Error("empty command");
    // Must be a copy: the erase below shifts the words and would change what a reference sees.
    const std::string name = words.front();
    words.erase(words.begin());
    args.words = std::move(words);
    auto it = Commands().find(name);
    if (it == Commands().end()) return CommandResult::Error("unknown command: " + name);
    try {
        return it->second.handler(args);
    } catch (const std::exception& e) {
        return CommandResult::Error(name + " failed: " + e.what());
    } catch (...) {
        return CommandResult::Error(name + " failed");
    }
}

void CommandRegistry::SetReadyCheck(std::function<bool()> check) {
    ReadyCheck() = std::move(check);
}

bool CommandRegistry::IsReady() {
    // An empty std::function tests false, which selects the frame count rule.
    return ReadyCheck() ? ReadyCheck()() : platform::Time::frameCount() >= 1;
}

std::vector<std::string> CommandRegistry::Usages() {
    std::vector<std::string> out;
    for (const auto& [name, entry] : Commands())
        out.push_back(entry.usage.empty() ? name : entry.usage);
    return out;
}

}  // namespace platform
