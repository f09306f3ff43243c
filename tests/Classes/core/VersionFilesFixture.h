// A writable folder of its own and application version 1203 for the version and update-time
// files, so their data folder is <temp>/1203/data/.
#pragma once

#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TempDir.h"
#include "support/VersionedWritablePath.h"

class VersionFilesFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::useVersionedWritablePath(m_dir.path());
        m_data = m_dir.path() + "/1203/data/";
    }

    void TearDown() override { testsupport::dropVersionedWritablePath(); }

    // Writes raw bytes into the data folder.
    void put(const std::string& name, const std::string& contents)
    {
        auto* files = engine::FileUtils::getInstance();
        ASSERT_TRUE(files->createDirectory(m_data, 0700));
        ASSERT_TRUE(files->writeFileAtomic(m_data + name, contents));
    }

    void putDictionary(const std::string& name, const engine::ValueMap& values)
    {
        put(name, engine::Plist::toXml(engine::Value(values)));
    }

    std::string contents(const std::string& name) const
    {
        return engine::FileUtils::getInstance()->getStringFromFile(m_data + name);
    }

    testsupport::TempDir m_dir;
    std::string m_data;
};
