/*
 * Keeps settings as a map from key to text, filled with defaults by the constructor and then
 * overlaid by a settings file or by single calls to set and remove. load passes the file's text to
 * loadText, which parses without the lock and merges under it. Readers go through find, which
 * copies the value out under m_mutex, so get and getInt work on their own copy. Numbers are stored
 * as text and parsed at each getInt.
 */
#include "host/HostSettings.h"

#include "engine/Log.h"

#include <climits>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>

namespace host {
namespace {

std::string trim(const std::string& s)
{
    size_t begin = s.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return std::string();
    size_t end = s.find_last_not_of(" \t\r\n");
    return s.substr(begin, end + 1 - begin);
}

// An XDG value counts only when it is an absolute path, and is returned without the suffix.
// Otherwise the suffix, which must start with a slash, follows HOME, or /tmp when HOME is unset or
// empty.
std::string homeFolder(const char* xdgVariable, const char* fallbackBelowHome)
{
    const char* xdg = std::getenv(xdgVariable);
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home && home[0] ? home : "/tmp") + fallbackBelowHome;
}

// "de_DE.UTF-8" -> "de_DE"; C and POSIX locales give en_US.
std::string systemLocale()
{
    const char* lang = std::getenv("LANG");
    std::string value = lang ? lang : "";
    value = value.substr(0, value.find_first_of(".@"));
    if (value.empty() || value == "C" || value == "POSIX") return "en_US";
    return value;
}

// The zone's standard offset from UTC in milliseconds, without daylight saving.
int systemRawOffset()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return 0;
    // In a UTC+1 zone during summer time tm_gmtoff is 7200, so 7200 - 3600 = 3600 seconds,
    // returned as 3600000. A negative tm_isdst means unknown and subtracts nothing.
    long offset = local.tm_gmtoff - (local.tm_isdst > 0 ? 3600 : 0);
    return static_cast<int>(offset * 1000);
}

}  // namespace

HostSettings::HostSettings()
{
    std::string sdcard = homeFolder("XDG_DATA_HOME", "/.local/share") + "/quorvane/sdcard";
    m_values = {
        {"imsi", ""},
        {"imei", "000000000000000"},
        {"iccid", ""},
        {"mac_address", "00:00:00:00:00:00"},
        {"apk_key", ""},
        {"network_available", "1"},
        {"gps_enabled", "0"},
        {"gps_location", ""},
        {"clipboard", ""},
        {"locale", systemLocale()},
        {"time_zone_raw_offset", std::to_string(systemRawOffset())},
        {"channel", "desktop"},
        {"other_channel", "0"},
        {"publisher", "desktop"},
        {"app_id", "1001"},
        {"apk_version", "1001"},
        {"sdk_index", "1"},
        {"sd_path", sdcard},
        {"sd_card_path", sdcard},
        {"answer_delay_ms", "100"},
        {"pay_result_code", "0"},
        {"pay_result_data", ""},
        {"qr_scan_result", "0"},
        {"qr_scan_text", ""},
        {"platform_login_result", "0"},
        {"platform_login_text", "Platform login is not available on the desktop."},
        {"platform_logout_result", "1"},
    };
}

HostSettings::HostSettings(const HostSettings& other)
{
    std::lock_guard<std::mutex> lock(other.m_mutex);
    m_values = other.m_values;
}

// The two locks are taken one after the other, never together, so a = b and b = a on two threads
// cannot deadlock.
HostSettings& HostSettings::operator=(const HostSettings& other)
{
    if (this == &other) return *this;
    std::map<std::string, std::string> copy;
    {
        std::lock_guard<std::mutex> lock(other.m_mutex);
        copy = other.m_values;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values.swap(copy);
    return *this;
}

bool HostSettings::load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    loadText(text, path);
    return true;
}

void HostSettings::loadText(const std::string& text, const std::string& path)
{
    std::map<std::string, std::string> read;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string content = trim(line);
        if (content.empty() || content[0] == '#') continue;
        size_t eq = content.find('=');
        std::string key = eq == std::string::npos ? std::string() : trim(content.substr(0, eq));
        if (key.empty()) {
            engine::log("host settings: %s line %d is not \"key = value\", skipped", path.c_str(), number);
            continue;
        }
        // The first '=' splits the line, so "a = b=c" gives key a and value b=c. A repeated key
        // keeps its last value.
        read[key] = trim(content.substr(eq + 1));
    }
    // One lock covers the whole merge, so a concurrent copy of the settings holds none or all of
    // the file's entries. Keys the file does not name keep their values.
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& entry : read) m_values[entry.first] = std::move(entry.second);
}

std::string HostSettings::configFolder()
{
    return homeFolder("XDG_CONFIG_HOME", "/.config") + "/quorvane";
}

std::string HostSettings::defaultPath()
{
    return configFolder() + "/host.conf";
}

std::optional<std::string> HostSettings::find(const std::string& key) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_values.find(key);
    if (it == m_values.end()) return std::nullopt;
    return it->second;
}

// The fallback is for absent keys only; a key stored with empty text returns that empty text.
std::string HostSettings::get(const std::string& key, const std::string& fallback) const
{
    return find(key).value_or(fallback);
}

int HostSettings::getInt(const std::string& key, int fallback) const
{
    auto value = find(key);
    if (!value || value->empty()) return fallback;
    char* end = nullptr;
    long number = std::strtol(value->c_str(), &end, 10);
    if (end == value->c_str()) return fallback;
    // strtol stops at the limits of long, so even longer numbers end up clamped here: "3000000000"
    // gives 2147483647.
    if (number > INT_MAX) return INT_MAX;
    if (number < INT_MIN) return INT_MIN;
    return static_cast<int>(number);
}

void HostSettings::set(const std::string& key, const std::string& value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values[key] = value;
}

// Erases a built-in default as well, after which find gives nullopt.
void HostSettings::remove(const std::string& key)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values.erase(key);
}

}  // namespace host
