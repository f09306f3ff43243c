// The desktop host's facts and scripted answers: "key = value" lines in a settings file, over built-in defaults.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace host {

// Keys (defaults in brackets):
//   device: imsi [""], imei, iccid [""], mac_address, apk_key [""], network_available [1], gps_enabled [0],
//           gps_location [""], clipboard [""], locale [from LANG, else en_US], time_zone_raw_offset [the system's, ms]
//   channel: channel [desktop], other_channel [0], publisher [desktop], app_id [1001], apk_version [1001],
//           sdk_index [1]
//   storage: sd_path, sd_card_path [the user's data folder + "/quorvane/sdcard"]
//   application string resources: "res.<name>" [absent]
//   answers: answer_delay_ms [100], pay_result_code [0], pay_result_data [""], qr_scan_result [0] and
//           qr_scan_text [""], platform_login_result [0] and platform_login_text, platform_logout_result [1]
// A string method whose key is absent (removed) answers the Java side's null; "key =" gives the empty text.
class HostSettings {
public:
    HostSettings();
    HostSettings(const HostSettings& other);
    HostSettings& operator=(const HostSettings& other);

    // Reads a settings file over the current values. Blank lines and lines starting with '#' are skipped; a line
    // without '=' is skipped with a log line. Returns false (values unchanged) when the file can't be read.
    bool load(const std::string& path);
    // The same over the text of a settings file; `path` names it in log lines.
    void loadText(const std::string& text, const std::string& path);
    // Where the desktop keeps its settings: $XDG_CONFIG_HOME or ~/.config, + "/quorvane/host.conf".
    static std::string defaultPath();
    // The user's configuration folder for this application ($XDG_CONFIG_HOME or ~/.config, + "/quorvane").
    static std::string configFolder();

    std::optional<std::string> find(const std::string& key) const;
    std::string get(const std::string& key, const std::string& fallback = std::string()) const;
    // The value's leading decimal number, or `fallback` when absent or not a number.
    int getInt(const std::string& key, int fallback) const;
    void set(const std::string& key, const std::string& value);
    void remove(const std::string& key);

private:
    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_values;
};

}  // namespace host
