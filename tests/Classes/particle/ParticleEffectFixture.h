// A clean engine per test plus helpers that write effect files into a temporary folder and load them.
#pragma once

#include "engine/EngineTestFixture.h"
#include "engine/base/Random.h"
#include "engine/platform/FileUtils.h"
#include "particle/ParticleEffect.h"
#include "particle/ParticleEmitter.h"

#include <fstream>
#include <string>
#include <vector>

#include "ParticleFileWriter.h"
#include "support/TempDir.h"

class ParticleEffectTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // A fixed seed makes the values drawn from random ranges the same in each run.
        engine::seedRandom(12345);
    }

    std::string writeFile(const std::string& name, const std::string& text)
    {
        std::string path = dir.file(name);
        // Binary mode keeps line ends exactly as given, which the CR LF test needs. The temporary
        // stream closes at the end of the statement, so the file is complete before anything loads
        // it.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    ParticleEffect* load(const std::vector<particletest::EmitterSpec>& emitters, const std::string& name = "fx.p")
    {
        return ParticleEffect::create(writeFile(name, particletest::effect(emitters)).c_str());
    }

    ParticleEmitter* loadOne(const particletest::EmitterSpec& spec)
    {
        ParticleEffect* effect = load({spec});
        // Null also when the count isn't one, so callers check the pointer before using it.
        if (!effect || effect->getChildrenCount() != 1) return nullptr;
        return static_cast<ParticleEmitter*>(effect->getChildren()[0]);
    }

    testsupport::TempDir dir;
};
