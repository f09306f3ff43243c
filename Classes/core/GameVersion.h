// The resource version file "data/version.dat" and the optional login-port override in
// "data/server.dat", both in the data folder of the current application version.
#pragma once

#include <string>

#include "engine/platform/Value.h"

class GameVersion {
public:
    // The one object; on first use it loads the version file (an empty dictionary when the file is
    // missing, empty or no property list) and then the server file.
    static GameVersion* getInstance();
    // Destroys the object without writing; the next getInstance() reads the files again.
    static void removeSelf();

    // exists: parse the version file into the dictionary; else start from an empty one.
    void load(bool exists);
    // Takes "loginport" from "data/server.dat" when the file exists and the value is a port number;
    // an empty value leaves the defaults, anything else too, with a log line.
    void loadServer();

    // The key's value as an integer; 0 when missing or empty.
    int getValue(const char* key) const;
    // The key's text; empty when missing.
    std::string getStringValue(const char* key) const;
    // Stores text (null: empty) under the decimal key, in memory only.
    void setValue(int key, const char* text);
    // The override when there is one, else 1001 for the test server and 11001 otherwise.
    int getLoginPort(bool testServer) const;
    // Writes the dictionary whole to "data/version.dat" (through a temporary file), creating the
    // data folder when missing. False, with a log line, when it could not be written.
    bool write() const;

private:
    GameVersion() = default;
    ~GameVersion() = default;
    GameVersion(const GameVersion&) = delete;
    GameVersion& operator=(const GameVersion&) = delete;

    static GameVersion* s_instance;
    engine::ValueMap m_values;
    int m_loginPort = -1;
};
