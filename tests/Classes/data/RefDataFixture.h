// A game connection to a loopback peer and a versioned data folder of its own, for the reference-data
// managers: replies go out from the peer and are dispatched by the hub, requests are read back at the
// peer and deciphered, and the database files live in <temp>/1203/data/.
#pragma once

#include "Widget/DialogTip.h"
#include "core/GameDelegate.h"
#include "core/GameFrame.h"
#include "core/GameManager.h"
#include "core/GameUpdateTime.h"
#include "data/GameUser.h"
#include "data/SQLiteDB.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/base/ManualClock.h"
#include "engine/nodes/Layer.h"
#include "engine/platform/FileUtils.h"
#include "net/SocketNetwork.h"

#include <gtest/gtest.h>

#include "Classes/Widget/MainLayerScene.h"
#include "Classes/core/ClientRequest.h"
#include "Classes/core/ServerFrame.h"
#include "Classes/net/LoopbackPeer.h"
#include "support/StepFrames.h"
#include "support/TempDir.h"
#include "support/VersionedWritablePath.h"

#include "msg_commtip.pb.h"

#include <functional>
#include <string>
#include <vector>

class RefDataFixture : public ::testing::Test {
protected:
    static constexpr char kSessionKey[9] = "k3y-8byt";

    void SetUp() override
    {
        testsupport::useVersionedWritablePath(m_dir.path());
        m_data = m_dir.path() + "/1203/data/";
        engine::FileUtils::getInstance()->createDirectory(m_data, 0700);
        engine::setClock(&m_clock);
        m_probe.set_tip("marker");
        hub = GameManager::getInstance();
        hub->init();
        hub->getGameUser()->setUserId(4242);
        hub->getGameUser()->setSessionKey(kSessionKey);
        hub->regMsgHandler("qv.rsp_commtip", MakeDelegate(this, &RefDataFixture::onMarker));
        ASSERT_TRUE(hub->connectGameServer("127.0.0.1", peer.port(), nullptr));
        ASSERT_TRUE(peer.accept());
        ASSERT_TRUE(stepUntil([&] { return hub->sendMessage(2, false, &m_probe) == 1; }));
        ASSERT_EQ(nextRequestName(), "qv.rsp_commtip");
    }

    void TearDown() override
    {
        DialogTip::removeSelf();
        GameUpdateTime::removeSelf();
        GameManager::destroyInstance();
        SocketNetwork::destroySharedNetwork();
        engine::Director::destroyInstance();
        engine::setClock(nullptr);
        testsupport::dropVersionedWritablePath();
    }

    bool stepUntil(const std::function<bool()>& done, int timeoutMs = 3000)
    {
        return testsupport::stepFramesUntil(done, timeoutMs);
    }

    // Sends `reply` from the peer and steps frames until the hub has dispatched it (a marker message
    // sent after it has come through).
    void deliver(const google::protobuf::MessageLite& reply)
    {
        const int before = m_markers;
        ASSERT_TRUE(peer.sendAll(serverFrame(reply) + serverFrame(m_probe)));
        ASSERT_TRUE(stepUntil([&] { return m_markers > before; }));
    }

    // The next request the client sent: its type name and deciphered payload; "" when none came.
    std::string nextRequest(std::string& payload, int timeoutMs = 2000)
    {
        coretest::ClientRequest request = coretest::readClientRequest(peer, kSessionKey, timeoutMs);
        if (!request.received) return "";
        if (request.cipherMode != GameFrame::CIPHER_SESSION_KEY) return "wrong cipher";
        payload = request.payload;
        return request.typeName;
    }
    std::string nextRequestName(int timeoutMs = 2000)
    {
        std::string payload;
        return nextRequest(payload, timeoutMs);
    }
    // The type names of every request sent so far and not yet read.
    std::vector<std::string> pendingRequests()
    {
        std::vector<std::string> names;
        for (std::string name; !(name = nextRequestName(100)).empty();) names.push_back(name);
        return names;
    }
    // Reads the next request and parses it as `T`; false when the next one is not a `T`.
    template <class T> bool nextRequestAs(T& out)
    {
        std::string payload;
        const std::string name = nextRequest(payload);
        return name == out.GetTypeName() && out.ParseFromString(payload);
    }

    // Runs SQL on a database file of the data folder (fixture set-up, a trigger that refuses rows).
    void execOn(const std::string& file, const std::string& sql)
    {
        SQLiteDB db;
        ASSERT_TRUE(db.open((m_data + file).c_str(), true));
        ASSERT_TRUE(db.exec(sql.c_str())) << sql;
    }
    // One integer of a database file ("SELECT ..." giving one row), or -999 when there is none.
    int queryInt(const std::string& file, const std::string& sql)
    {
        SQLiteDB db;
        if (!db.open((m_data + file).c_str(), true)) return -999;
        SQLiteQuery query = db.query(sql.c_str());
        SQLiteResult result = query.query();
        return result.fetch_row() ? result.getInt(0) : -999;
    }
    // Makes every later write to `table` of `file` fail after `okRows` rows went in, as a full disk
    // or a broken file would.
    void refuseWritesAfter(const std::string& file, const std::string& table, int okRows)
    {
        execOn(file, "CREATE TABLE IF NOT EXISTS writes(n INTEGER);");
        execOn(file, "CREATE TRIGGER refuse BEFORE INSERT ON " + table + " BEGIN INSERT INTO writes VALUES(1); " +
                         "SELECT RAISE(ABORT, 'refused') WHERE (SELECT COUNT(*) FROM writes) > " +
                         std::to_string(okRows) + "; END;");
    }

    // Runs a scene whose main layer takes the toasts; returns that layer.
    engine::Layer* runSceneWithMainLayer() { return widgettest::runSceneWithMainLayer(); }
    static int toastCount(engine::Node* layer) { return static_cast<int>(widgettest::toastsOn(layer).size()); }

    GameManager* hub = nullptr;
    nettest::LoopbackPeer peer;
    testsupport::TempDir m_dir;
    std::string m_data;

private:
    bool onMarker(void*)
    {
        ++m_markers;
        return true;
    }

    static std::string serverFrame(const google::protobuf::MessageLite& msg)
    {
        return coretest::serverFrame(msg, 5000);
    }

    engine::ManualClock m_clock{1000.0, 1700000000000};
    qv::rsp_commtip m_probe;
    int m_markers = 0;
};
