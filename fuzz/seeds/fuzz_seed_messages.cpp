// Writes the dispatch targets' seeds from the loopback peer's data: each scripted reply or push as a
// record of its own, the scripted battle as one input of all its pushes in order, and the road from
// login to the lobby as another, so that a fuzzer starts from what servers really send.
//
//   fuzz_seed_messages OUT_DIR     (writes OUT_DIR/<name>.seed records and OUT_DIR/raw/<name>.bin payloads)
#include "fuzz/support/MessageRecords.h"
#include "proto/QuorProtoMgr.h"
#include "tests/peer/PeerSchema.h"

#include <google/protobuf/message.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Placeholders get values a server could send: a host, ports, ids and times.
std::string fillPlaceholders(const std::string& text)
{
    static const std::regex placeholder(R"(\$\{([a-z_]+)\})");
    std::string out;
    std::sregex_iterator it(text.begin(), text.end(), placeholder), end;
    size_t at = 0;
    for (; it != end; ++it) {
        out.append(text, at, it->position() - at);
        const std::string name = (*it)[1];
        if (name == "host")
            out += "127.0.0.1";
        else if (name.find("time") != std::string::npos)
            out += "1700000300";
        else if (name.find("port") != std::string::npos)
            out += "11101";
        else if (name == "userid")
            out += "10001";
        else
            out += "60";
        at = it->position() + it->length();
    }
    out.append(text, at, std::string::npos);
    return out;
}

// The wire payload of `text` read as `typeName`, or "" with a line on stderr.
bool encode(const qvpeer::PeerSchema& schema, const std::string& typeName, const std::string& text, int* id,
            std::string* payload)
{
    *id = QuorProtoMgr::getProtoIndex(typeName.c_str());
    if (*id < 0) return false;
    std::string error;
    std::unique_ptr<google::protobuf::Message> message = schema.fromText(typeName, fillPlaceholders(text), &error);
    if (!message) {
        std::fprintf(stderr, "fuzz_seed_messages: %s: %s\n", typeName.c_str(), error.c_str());
        return false;
    }
    *payload = message->SerializePartialAsString();
    return true;
}

void writeSeed(const std::filesystem::path& dir, const std::string& name, const std::string& bytes)
{
    std::ofstream(dir / (name + ".seed"), std::ios::binary) << bytes;
}

// A script file of blocks "@ <ms> <type>" followed by the message's text form.
std::vector<fuzzwire::Record> readScript(const qvpeer::PeerSchema& schema, const std::string& script)
{
    std::vector<fuzzwire::Record> records;
    std::istringstream lines(script);
    std::string line, type, body;
    auto flush = [&] {
        fuzzwire::Record r;
        if (!type.empty() && encode(schema, type, body, &r.id, &r.payload)) records.push_back(r);
        body.clear();
    };
    while (std::getline(lines, line)) {
        if (line.compare(0, 2, "@ ") == 0) {
            flush();
            std::istringstream head(line.substr(2));
            std::string time;
            head >> time >> type;
            continue;
        }
        if (!line.empty() && line[0] == '#') continue;
        body += line + "\n";
    }
    flush();
    return records;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seed_messages OUT_DIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out / "raw");
    qvpeer::PeerSchema schema;
    std::string error;
    if (!schema.load(QVPEER_DESCRIPTORS, &error)) {
        std::fprintf(stderr, "fuzz_seed_messages: %s\n", error.c_str());
        return 1;
    }
    int written = 0;
    std::vector<fuzzwire::Record> road;
    for (const auto& entry : std::filesystem::directory_iterator(QVPEER_DATA_DIR)) {
        const std::string file = entry.path().filename().string();
        if (entry.path().extension() != ".txt") continue;
        const std::string text = readFile(entry.path());
        if (file.compare(0, 4, "rsp_") == 0) {
            // "rsp_fight_result_demotion.txt" scripts a qv.rsp_fight_result: the longest known type wins.
            std::string stem = entry.path().stem().string();
            while (!stem.empty() && QuorProtoMgr::getProtoIndex(("qv." + stem).c_str()) < 0) {
                const size_t cut = stem.rfind('_');
                stem = cut == std::string::npos ? std::string() : stem.substr(0, cut);
            }
            fuzzwire::Record r;
            if (stem.empty() || !encode(schema, "qv." + stem, text, &r.id, &r.payload)) continue;
            writeSeed(out, entry.path().stem().string(), fuzzwire::writeRecord(r.id, r.payload));
            // The bare payload too, for targets that take one message of a known type.
            std::ofstream(out / "raw" / (entry.path().stem().string() + ".bin"), std::ios::binary) << r.payload;
            road.push_back(r);
            ++written;
        } else if (text.find("\n@ ") != std::string::npos || text.compare(0, 2, "@ ") == 0) {
            const std::vector<fuzzwire::Record> records = readScript(schema, text);
            if (records.empty()) continue;
            writeSeed(out, entry.path().stem().string(), fuzzwire::writeRecords(records));
            ++written;
        }
    }
    // Every scripted reply one after another, as a lobby session receives them.
    if (!road.empty()) writeSeed(out, "all_replies", fuzzwire::writeRecords(road));
    std::printf("fuzz_seed_messages: %d seeds in %s\n", written + (road.empty() ? 0 : 1), out.string().c_str());
    return written > 0 ? 0 : 1;
}
