// Loading the two text formats the engine reads at start-up and per scene: a large sprite-sheet
// property list (4000 frames, 1.2 MB) and a large scene file (a battle map of 20000 nodes, 3 MB).
// Each reader runs interleaved with its reference in every iteration, timed in thread CPU time: the
// parsing library's own document built from the same text (what a reader that kept the library's tree
// would cost), reported as the counter "ratio".
#include <benchmark/benchmark.h>

#include "BenchClock.h"

#include <pugixml.hpp>
#include <rapidjson/document.h>

#include <cstdio>
#include <string>

#include "engine/platform/Plist.h"
#include "engine/scene_file/JsonReader.h"
#include "engine/scene_file/SceneFileWriter.h"

namespace {

using benchclock::threadSeconds;
using benchclock::wallSeconds;

std::string rect(int x, int y, int w, int h)
{
    char text[96];
    std::snprintf(text, sizeof text, "{{%d,%d},{%d,%d}}", x, y, w, h);
    return text;
}

// The layout the sprite-frame cache reads: a frames dictionary and a metadata dictionary.
const std::string& spriteSheet()
{
    static const std::string xml = [] {
        engine::ValueMap frames;
        for (int i = 0; i < 4000; ++i) {
            int x = (i % 64) * 32;
            int y = (i / 64) * 32;
            engine::ValueMap frame{
                {"frame", engine::Value(rect(x, y, 30, 31))}, {"offset", engine::Value("{1,-2}")},
                {"rotated", engine::Value(i % 3 == 0)},       {"sourceColorRect", engine::Value(rect(1, 0, 30, 31))},
                {"sourceSize", engine::Value("{32,32}")},
            };
            frames["unit_" + std::to_string(i / 40) + "_walk_" + std::to_string(i % 40) + ".png"] =
                engine::Value(frame);
        }
        engine::ValueMap metadata{{"format", engine::Value(2)},
                                  {"realTextureFileName", engine::Value("units.png")},
                                  {"size", engine::Value("{2048,2048}")},
                                  {"textureFileName", engine::Value("units.png")}};
        return engine::Plist::toXml(
            engine::Value(engine::ValueMap{{"frames", engine::Value(frames)}, {"metadata", engine::Value(metadata)}}));
    }();
    return xml;
}

const std::string& sceneFile()
{
    static const std::string text = [] {
        engine::SceneFileNode root;
        root.width = 3072;
        root.height = 2048;
        for (int i = 0; i < 200; ++i) {
            engine::SceneFileNode group;
            group.tag = 10000 + i;
            group.name = "area" + std::to_string(i);
            group.x = static_cast<float>(i * 15);
            for (int j = 0; j < 100; ++j) {
                engine::SceneFileNode item;
                item.tag = 20000 + i * 100 + j;
                item.x = static_cast<float>(j) * 30.5f;
                item.y = static_cast<float>(i) * 10.25f;
                item.width = 64;
                item.height = 48;
                item.z = j % 4;
                if (j % 2) item.spriteFrame = "tree_" + std::to_string(j % 7) + ".png";
                group.children.push_back(item);
            }
            root.children.push_back(group);
        }
        return engine::SceneFileWriter::write(root);
    }();
    return text;
}

// Runs `ours` and `reference` once each per iteration and reports both and their ratio.
template <class Ours, class Reference>
void againstReference(benchmark::State& state, size_t bytes, Ours ours, Reference reference)
{
    double oursSeconds = 0, referenceSeconds = 0;
    for (auto _ : state) {
        const double start = threadSeconds();
        if (!ours()) state.SkipWithError("our reader failed");
        const double middle = threadSeconds();
        if (!reference()) state.SkipWithError("the reference failed");
        const double end = threadSeconds();
        oursSeconds += middle - start;
        referenceSeconds += end - middle;
    }
    benchclock::reportPair(state, "ours", oursSeconds, "reference", referenceSeconds, 1e3, "ms");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes * 2));
}

void BM_SpriteSheetPlistAgainstXmlDocument(benchmark::State& state)
{
    const std::string& xml = spriteSheet();
    againstReference(
        state, xml.size(),
        [&] {
            engine::Value root;
            std::string error;
            const bool ok = engine::Plist::parse(xml, &root, &error);
            benchmark::DoNotOptimize(root);
            return ok;
        },
        [&] {
            pugi::xml_document document;
            const bool ok = document.load_buffer(xml.data(), xml.size(), pugi::parse_default);
            benchmark::DoNotOptimize(document);
            return ok;
        });
}
BENCHMARK(BM_SpriteSheetPlistAgainstXmlDocument)->Unit(benchmark::kMillisecond);

void BM_SceneFileAgainstJsonDocument(benchmark::State& state)
{
    const std::string& text = sceneFile();
    againstReference(
        state, text.size(),
        [&] {
            engine::JsonValue json;
            std::string error;
            size_t offset = 0;
            const bool ok = engine::JsonReader::parse(text, json, error, offset);
            benchmark::DoNotOptimize(json);
            return ok;
        },
        [&] {
            rapidjson::Document document;
            document.Parse(text.data(), text.size());
            benchmark::DoNotOptimize(document);
            return !document.HasParseError();
        });
}
BENCHMARK(BM_SceneFileAgainstJsonDocument)->Unit(benchmark::kMillisecond);

}  // namespace
